/*
 * Builds the game's plain message box and runs it modally. present() blocks in a nested event
 * loop, and dismiss() can end that loop from code running inside it.
 */
#include "message_presenter.h"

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
    const std::unique_ptr<QMessageBox> box = makeMessageBox(owner, text);
    // Borrowed only while exec() runs; cleared before the box is destroyed, so a later dismiss()
    // does nothing.
    openBox = box.get();
    box->exec();
    openBox = nullptr;
}

void MessageBoxPresenter::dismiss()
{
    if (openBox)
        openBox->done(QMessageBox::Ok);
}

} // namespace app
