// The examination window's comforts around the designed game: the pause, a
// key for every action, the sound switch and the fourth menu that leads to
// the help and the settings. None of them changes what the rules do.

#include "app/windows/exam_window.h"

#include "app/widgets/game_fonts.h"

#include "app/logging/log_categories.h"
#include "app/widgets/picture_box.h"
#include "app/windows/announcer.h"
#include "app/windows/game_keys.h"
#include "exam/level_in_play.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QEvent>

namespace app {

bool ExamWindow::pause()
{
    if (replay) {
        holdReplay(true);
        return true;
    }
    return holdPlay();
}

void ExamWindow::resume()
{
    if (replay)
        holdReplay(false);
    else
        releasePlay();
}

bool ExamWindow::holdPlay()
{
    if (session.paused())
        return true;
    if (unloading || !session.pause()) // only while a level is in play, as a box holds it
        return false;
    qCDebug(lcExam) << "paused";
    ticks->cancel();
    present(Redraw::Later);
    playfield->inside()->update();
    announcer->say(Announcer::pausedNews(true));
    emit pausedChanged(true);
    return true;
}

void ExamWindow::releasePlay()
{
    if (!session.paused() || unloading)
        return;
    qCDebug(lcExam) << "goes on";
    session.resume();
    armWakeUp();
    playfield->inside()->update();
    announcer->say(Announcer::pausedNews(false));
    emit pausedChanged(false);
}

bool ExamWindow::playerAway() const
{
    // Another program's window is active, or none is (minimised, hidden,
    // the screen locked, another workspace). A box of the game's own is
    // not away.
    return !isVisible() || isMinimized()
           || QGuiApplication::applicationState() != Qt::ApplicationActive
           || (!isActiveWindow() && QApplication::activeWindow() != nullptr
               && QApplication::activeWindow()->parentWidget() != this);
}

void ExamWindow::playerLeft()
{
    // A recording watched waits only when the player asks: whichever
    // window takes the keyboard (its own box closing, the records, the
    // game), the player may well still be watching.
    if (replay)
        return;
    if (!unloading && autoPause.playerLeft(paused(), session.busy()))
        pause();
}

void ExamWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        autoPause.playerArrived();
    if ((event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange)
        && playerAway())
        playerLeft();
    if (event->type() == QEvent::WindowStateChange)
        followLevelHeard();
}

void ExamWindow::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    playerLeft();
    followLevelHeard();
}

bool ExamWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A click on the paused playfield goes on, and goes no further; on a
    // replay's, it pauses too.
    if (watched == playfield->inside() && event->type() == QEvent::MouseButtonPress && (paused() || replay)) {
        if (paused())
            resume();
        else
            pause();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void ExamWindow::watchThePlayerLeave()
{
    // Leaving the game altogether while a box of the game's own is open
    // reaches no event of this window: the application tells.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            playerLeft();
    });
}

void ExamWindow::buildKeys()
{
    // A key is a click on its button or menu item, which the session takes
    // or not. One it does not take goes on to the focused control (Return
    // presses a focused button while 確認 is disabled), except while paused,
    // when the game's keys are spent on nothing (only the pause keys, the
    // help and 終わりにする act), and while a recording plays, when they
    // are the player's no more than a click is.
    const auto press = [this](exam::Control control) {
        return [this, control] {
            if (replay)
                return true;
            return click(control) || paused();
        };
    };
    const auto togglePause = [this] {
        if (paused())
            resume();
        else
            pause();
        return true;
    };
    const auto ask = [this](void (ExamWindow::*signal)()) {
        return [this, signal] {
            if (session.busy() || unloading)
                return false;
            (this->*signal)(); // emits it
            return true;
        };
    };
    new GameKeys(this, {
                           {Qt::Key_D, press(exam::Control::Deflect)},
                           {Qt::Key_E, press(exam::Control::Erase)},
                           {Qt::Key_Return, press(exam::Control::Confirm)},
                           {Qt::CTRL | Qt::Key_N, press(exam::Control::StartOver)},
                           {Qt::CTRL | Qt::Key_R, press(exam::Control::Retry)},
                           {Qt::CTRL | Qt::Key_Q, press(exam::Control::Quit)},
                           {Qt::Key_P, togglePause},
                           {Qt::Key_Pause, togglePause},
                           {Qt::Key_M, ask(&ExamWindow::soundSwitchAsked)},
                           {Qt::Key_F1, ask(&ExamWindow::helpAsked)},
                           {Qt::Key_F3, ask(&ExamWindow::recordsAsked)},
                           // Ctrl+, as on most desktops; Qt's own Preferences key is empty on many.
                           {Qt::CTRL | Qt::Key_Comma, ask(&ExamWindow::settingsAsked)},
                       });
}

void ExamWindow::buildHelpMenu()
{
    // The one addition to the designed window: a fourth item on the bar,
    // after 終わりにする, with the help, the settings, the records and the credits.
    // Alt+H opens it, and a letter chooses each item, in either language.
    auto *menu = new QMenu(tr("ヘルプ(&H)"), this);
    menu->setObjectName(QStringLiteral("helpMenu"));
    menu->setFont(fonts::menuFor(menu->title())); // a window of its own: it does not take the bar's
    const auto item = [this, menu](const char *name, const QString &caption, const QKeySequence &keys,
                                   void (ExamWindow::*signal)()) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        // The menu shows the item's key. In this window the game's keys
        // (buildKeys) take it before any shortcut could, so it acts once.
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, [this, signal] {
            if (!session.busy() && !unloading)
                (this->*signal)(); // emits it
        });
    };
    item("helpKeys", tr("遊び方とキー(&K)"), QKeySequence(Qt::Key_F1), &ExamWindow::helpAsked);
    item("settings", tr("設定(&S)…"), QKeySequence(Qt::CTRL | Qt::Key_Comma), &ExamWindow::settingsAsked);
    item("records", tr("記録(&R)…"), QKeySequence(Qt::Key_F3), &ExamWindow::recordsAsked);
    item("about", tr("ポムルについて(&A)…"), QKeySequence(), &ExamWindow::aboutAsked);
    helpMenu = menuBar()->addMenu(menu);
    helpMenu->setObjectName(QStringLiteral("help"));
    helpMenu->setVisible(!services.besideTheGame);
    // Opening the menu during play pauses the game, as leaving the window would.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        if (autoPause.on())
            pause();
    });
}

// The players start the first time the sound is on and then live as long
// as the window: switched off, they are only told that no level is heard
// (their stream rests) and given no cue. Starting a player afresh takes
// the better part of a tenth of a second, so a 屈折 pressed just after M
// would otherwise come late.
void ExamWindow::setSound(bool on)
{
    if (on == soundOn() || !services.openCuePlayers)
        return;
    sound = on;
    if (on && !soundOwner) {
        soundOwner = new QObject(this);
        cues = services.openCuePlayers(soundOwner, services.volumePercent);
    }
    followLevelHeard();
}

void ExamWindow::setPlayByEar(bool on)
{
    ear.setOn(on);
    followLevelHeard(); // switched off, the tones fade now
}

void ExamWindow::earTicked(exam::TimerId id)
{
    if (ear.on())
        ear.ticked(id, session.state(), levelHeardNow(), cues);
}

void ExamWindow::setVolume(int percent)
{
    if (percent == services.volumePercent)
        return;
    services.volumePercent = percent;
    if (cues.setVolume)
        cues.setVolume(percent);
}

// The sound players keep a stream open (and the sound server awake) only
// while a cue can come: the sound on, a level in play, not paused, in a
// window that is shown. A cue asked for outside that still sounds, a little later.
bool ExamWindow::levelHeardNow() const
{
    return sound && !unloading && exam::levelInPlay(session.state()) && !paused() && isVisible() && !isMinimized();
}

void ExamWindow::followLevelHeard()
{
    if (!cues.levelHeard)
        return;
    const bool heard = levelHeardNow();
    ear.follow(session.state(), heard, cues);
    if (toldLevelHeard == heard)
        return;
    toldLevelHeard = heard;
    cues.levelHeard(heard);
}

} // namespace app
