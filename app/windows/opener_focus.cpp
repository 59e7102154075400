#include "app/windows/opener_focus.h"

#include "app/logging/log_categories.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWindow>

namespace app {

OpenerFocus::OpenerFocus(QDialog *dialog, QWidget *opener) : QObject(dialog), dialog(dialog), opener(opener)
{
    dialog->installEventFilter(this);
    // Every way of closing a dialog ends in finished(): its button, Escape
    // (reject) and the close box (its close event rejects too).
    connect(dialog, &QDialog::finished, this, &OpenerFocus::dialogClosed);
}

bool OpenerFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != dialog)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // It comes before the window is on the screen: the desktop learns
        // whose it is as it maps it, each time it is shown.
        playerElsewhere = false;
        if (opener) {
            QWindow *own = dialog->windowHandle();
            QWindow *openers = opener->window()->windowHandle();
            if (own && openers && own != openers)
                own->setTransientParent(openers);
        }
        break;
    case QEvent::WindowActivate:
        playerElsewhere = false;
        break;
    case QEvent::WindowDeactivate:
        // The keyboard went to no window of the game while the dialog was
        // up: to another program. (Going, the dialog itself is hidden first.)
        playerElsewhere = !dialog->isHidden() && QApplication::activeWindow() == nullptr;
        break;
    default:
        break;
    }
    return false;
}

void OpenerFocus::dialogClosed()
{
    giveKeyboardBack(opener, dialog, playerElsewhere);
}

void giveKeyboardBack(QWidget *opener, const QObject *closing, bool playerElsewhere)
{
    if (!opener)
        return;
    QWidget *window = opener->window();
    if (!window->isVisible() || window->isMinimized())
        return;
    // The closing window is hidden by now, but the desktop has not told yet
    // who has the keyboard after it: the game still counts it active, or
    // already none of its windows. Another window of the game that took it
    // keeps it, and a program the player went to while it was open.
    const QWidget *active = QApplication::activeWindow();
    if (active != closing && (active != nullptr || playerElsewhere))
        return;
    qCDebug(lcWindows) << "keyboard back to" << window->objectName() << "from" << closing->objectName();
    window->activateWindow();
    // Openbox, still busy with the dialog's going when first asked, may
    // refuse or undo that; asked again once the events of the close are
    // handled, it grants it.
    QTimer::singleShot(0, window, [window] {
        if (!QApplication::activeWindow() && window->isVisible())
            window->activateWindow();
    });
}

} // namespace app
