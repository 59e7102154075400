#include "app/windows/replay_viewer.h"

#include "app/logging/log_categories.h"
#include "app/platform/window_placement.h"
#include "app/windows/opener_focus.h"
#include "app/windows/replay_keys.h"

#include <QEvent>
#include <QLabel>
#include <QStatusBar>

namespace app {

ReplayViewer::ReplayViewer(QWidget *opener, QWidget *game) : opener(opener), game(game) {}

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
    connect(examWindow, &ExamWindow::pausedChanged, this, &ReplayViewer::showPace);
    connect(examWindow, &ExamWindow::replayPaceChanged, this, &ReplayViewer::showPace);
    addReplayKeys(examWindow, [this] { close(); });
    // Its keys under the playfield, in the window's own grey.
    QStatusBar *status = examWindow->statusBar();
    status->setObjectName(QStringLiteral("replayStatus"));
    status->setSizeGripEnabled(false);
    auto *keys = new QLabel(replayKeysLine(), status);
    keys->setObjectName(QStringLiteral("replayKeys"));
    status->addWidget(keys);
    examWindow->adjustSize();
    if (game && game->isVisible())
        placeBeside(examWindow, game);
    showPace();
    qCDebug(lcWindows) << "a recording is watched";
    examWindow->show();
    examWindow->activateWindow();
}

// The title says the speed, and when the replay is paused.
void ReplayViewer::showPace()
{
    if (!examWindow)
        return;
    const int speed = examWindow->replaySpeed();
    if (!examWindow->replayRunning())
        examWindow->setWindowTitle(tr("ポムル（再生）"));
    else if (examWindow->paused())
        examWindow->setWindowTitle(tr("ポムル（再生 ×%1・一時停止中）").arg(speed));
    else
        examWindow->setWindowTitle(tr("ポムル（再生 ×%1）").arg(speed));
}

void ReplayViewer::close()
{
    if (examWindow)
        examWindow->requestClose();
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
