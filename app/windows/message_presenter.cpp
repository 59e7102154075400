#include "app/windows/message_presenter.h"

#include "app/windows/accessibility.h"
#include "app/windows/opener_focus.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace app {

std::unique_ptr<QMessageBox> makeMessageBox(QWidget *owner, const QString &text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, QCoreApplication::translate("message box", "ポムル"), text,
                                             QMessageBox::Ok, owner);
    box->setObjectName(QStringLiteral("message"));
    nameDialogParts(box.get());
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
    new OpenerFocus(box, owner); // the keyboard back to the owner, before the answer is told
    QObject::connect(box, &QDialog::finished, owner, [answered = std::move(answered)] {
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
