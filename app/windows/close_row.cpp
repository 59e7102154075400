/*
 * Ends a dialog's layout with a button box whose single button closes the dialog.
 */
#include "app/windows/close_row.h"

#include "app/windows/accessibility.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

void addCloseRow(QDialog *dialog, QVBoxLayout *layout, const QString &closeText)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    buttons->button(QDialogButtonBox::Close)->setText(closeText);
    // Qt gives the standard Close button the reject role, so its click arrives as rejected, never
    // accepted.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    nameDialogParts(dialog);
}

} // namespace app
