#include "app/windows/message_presenter.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace app {

std::unique_ptr<QMessageBox> makeMessageBox(QWidget *owner, const QString &text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, QCoreApplication::translate("message box", "ポムル"), text,
                                             QMessageBox::Ok, owner);
    box->setObjectName(QStringLiteral("message"));
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    box->button(QMessageBox::Ok)->setIcon(QIcon()); // text only, no pictures

    return box;
}

void MessageBoxPresenter::present(QWidget *owner, const QString &text)
{
    // The box belongs to its owner, which may be unloaded while the box is
    // open (the owner's children go with it); otherwise it deletes itself
    // when exec() returns. openBox forgets it either way.
    openBox = makeMessageBox(owner, text).release();
    openBox->setAttribute(Qt::WA_DeleteOnClose);
    openBox->exec();
}

void MessageBoxPresenter::dismiss()
{
    if (openBox)
        openBox->done(QMessageBox::Ok);
}

} // namespace app
