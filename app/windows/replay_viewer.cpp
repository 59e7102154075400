#include "app/windows/replay_viewer.h"

#include "app/logging/log_categories.h"
#include "app/windows/opener_focus.h"

#include <QEvent>

namespace app {

ReplayViewer::ReplayViewer(QWidget *opener) : opener(opener) {}

ReplayViewer::~ReplayViewer()
{
    // Still open when the game ends: they go with it. Unwatched first: a
    // window being destroyed hides itself when it is still on screen, and by
    // then it is no examination window or certificate any more.
    over = true;
    if (examWindow) {
        examWindow->removeEventFilter(this);
        delete examWindow.data();
    }
    if (certificateWindow) {
        certificateWindow->removeEventFilter(this);
        delete certificateWindow.data();
    }
}

void ReplayViewer::start(ExamWindow::Services services)
{
    services.besideTheGame = true;
    examWindow = new ExamWindow(std::move(services));
    examWindow->installEventFilter(this);
    qCDebug(lcWindows) << "a recording is watched";
    examWindow->show();
    examWindow->activateWindow();
}

void ReplayViewer::showCertificate()
{
    certificateWindow = new GraduationWindow;
    certificateWindow->installEventFilter(this);
    certificateWindow->show();
    certificateWindow->activateWindow();
}

bool ReplayViewer::eventFilter(QObject *watched, QEvent *event)
{
    // Unloading hides a window before it is destroyed: the moment the
    // desktop is about to hand the keyboard elsewhere. (Minimised, the
    // desktop hides it: that hide is spontaneous.)
    if (event->type() == QEvent::Hide && !event->spontaneous() && (watched == examWindow || watched == certificateWindow))
        windowGone(static_cast<QWidget *>(watched));
    return false;
}

void ReplayViewer::windowGone(QWidget *window)
{
    if (over || (window == examWindow && certificateWindow))
        return; // the certificate follows the examination
    over = true;
    giveKeyboardBack(opener, window, false);
    emit closed();
}

} // namespace app
