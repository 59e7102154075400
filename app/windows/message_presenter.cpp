#include "app/windows/message_presenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace app {

std::unique_ptr<QMessageBox> makeMessageBox(QWidget *owner, const QString &text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, QCoreApplication::translate("message box", "ポムル"), text,
                                             QMessageBox::Ok, owner);
    box->setObjectName(QStringLiteral("message"));
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::WindowModal);
    box->button(QMessageBox::Ok)->setIcon(QIcon()); // text only, no pictures

    return box;
}

void MessageBoxPresenter::present(QWidget *owner, const QString &text, std::function<void()> answered)
{
    // The box belongs to its owner, which may be unloaded while the box is
    // open (the owner's children go with it, and no answer comes);
    // otherwise it deletes itself once answered. openBox forgets it either
    // way.
    QMessageBox *box = makeMessageBox(owner, text).release();
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QDialog::finished, owner, [owner, box, answered = std::move(answered)] {
        // The keyboard goes back to the window the box was over, as it
        // does after any dialog: some window managers leave it nowhere
        // when the box of another window goes.
        const QWidget *active = QApplication::activeWindow();
        if (owner->isVisible() && (active == box || active == nullptr))
            owner->activateWindow();
        if (answered)
            answered();
    });
    openBox = box;
    box->open();
}

void MessageBoxPresenter::dismiss()
{
    if (openBox)
        openBox->done(QMessageBox::Ok);
}

} // namespace app
