// The examination window at play: events into the session, the state back
// onto the screen, and the rules' door to the outside.
//
// A click: the button's signal reaches click(), which hands it to the
// session; the rules' handler changes the state and, if it has to wait (a
// box, an effect's step), suspends and hands the wait to the window through
// showMessage() or effectStep(). Once the handler has ended, handlerEnded()
// repaints what changed and arms the wake-up for the next tick. A wait ends
// by the box's answer or the wake-up at the step's end; either calls
// waitOver(), and the handler goes on from where it stopped.

#include "app/windows/exam_window.h"

#include "app/logging/log_categories.h"
#include "app/widgets/command_button.h"
#include "app/widgets/picture_box.h"
#include "app/windows/accessibility.h"
#include "app/windows/announcer.h"
#include "app/windows/exam_text.h"
#include "app/windows/flush_groups.h"
#include "app/windows/message_presenter.h"
#include "app/windows/object_names.h"
#include "app/windows/window_registry.h"
#include "exam/control_switches.h"
#include "exam/designer_names.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <array>
#include <vector>

namespace app {

bool ExamWindow::click(exam::Control control)
{
    if (replay)
        return false; // the recording plays; the player watches
    return playClick(control);
}

// The session decides whether the click is taken: not while a handler runs
// or waits, not while paused (but 終わりにする), not on a disabled control.
bool ExamWindow::playClick(exam::Control control)
{
    qCDebug(lcExam) << "click" << exam::designerName(control).data();
    if (!session.click(control))
        return false;
    eventDone();
    if (!unloading && !session.waiting())
        handlerEnded();
    return true;
}

// A handler has run to its end: the window shows what it did and waits for
// the next tick.
void ExamWindow::handlerEnded()
{
    present(Redraw::Later);
    armWakeUp();
    if (replay)
        replayMoved();
    else if (autoPause.handlerEnded(playerAway()))
        pause();
}

// What a waiting handler waited on is over: it goes on.
void ExamWindow::waitOver()
{
    if (unloading || !session.waiting())
        return;
    const bool ended = session.waitOver();
    eventDone();
    if (!unloading && ended)
        handlerEnded();
}

void ExamWindow::boxAnswered()
{
    if (asking) {
        answeredAtOnce = true; // the presenter answered before it returned
        return;
    }
    if (session.boxOpen()) // else closed with the window
        waitOver();
}

void ExamWindow::wokeUp()
{
    if (unloading)
        return;
    if (std::exchange(stepShowing, false)) {
        waitOver(); // the step has been on screen for its time
        return;
    }
    ticksDue();
}

// The wake-up: every tick due by now, in the schedule's order, then what
// they changed onto the screen, then the wake-up for the next one.
void ExamWindow::ticksDue()
{
    const std::int64_t now = ticks->nowUs();
    const exam::ExamSession::Wake wake =
        session.runDue(now, [this](exam::TimerId id) {
            earTicked(id);
            emit timerTicked(id);
        });
    if (wake.ticks > 0)
        eventDone();
    if (unloading || session.waiting())
        return; // a failure's banner falls: it shows its own steps
    // The ticks of one wake-up (both balls, mostly) are drawn together: one
    // repaint of what they changed between them. And when the next wake-up
    // comes soon enough to show them within a 64 Hz frame (the bug's tick
    // between two of the balls'), that one draws them: at most one repaint
    // a frame.
    const std::int64_t unshown = unshownSince.value_or(wake.firstDueUs.value_or(now));
    const std::optional<std::int64_t> next = session.nextDueUs();
    if (next && *next <= unshown + kFrameHoldUs)
        unshownSince = unshown;
    else
        present(Redraw::Later);
    armWakeUp();
}

bool ExamWindow::deliverTick(exam::TimerId id)
{
    return !replay && playTick(id);
}

// As a click: the session takes a tick only of a running timer, and not
// while a handler runs or waits, or while paused.
bool ExamWindow::playTick(exam::TimerId id)
{
    if (!session.tick(id))
        return false;
    earTicked(id);
    eventDone();
    if (!unloading && !session.waiting())
        handlerEnded();
    emit timerTicked(id);
    return true;
}

void ExamWindow::present(Redraw redraw)
{
    unshownSince.reset();
    const exam::ExamState &now = session.state();
    const exam::ExamState before = std::exchange(drawn, now);

    // What changed, in the window's coordinates, surface by surface.
    struct Change {
        QWidget *surface;
        QPoint at; // the surface's place in the window
        QRegion region;
    };
    std::array<Change, 3> changes{{
        {playfield->inside(), {}, playfieldChanges(before, now)},
        {gaugePanel->inside(), {}, gaugeChanges(before, now)},
        {examinerPanel->inside(), {}, examinerChanges(before, now)},
    }};
    QRegion changed;
    for (Change &c : changes) {
        c.at = c.surface->mapTo(c.surface->window(), QPoint());
        c.region.translate(c.at);
        changed += c.region;
        if (!c.region.isEmpty() && lcRepaint().isDebugEnabled()) {
            qint64 area = 0;
            for (const QRect &r : c.region)
                area += qint64(r.width()) * r.height();
            qCDebug(lcRepaint).nospace() << c.surface->parentWidget()->objectName() << ' ' << c.region.rectCount()
                                         << " rects " << area << " px within " << c.region.boundingRect();
        }
    }
    // One place (or places close together) is repainted with the window's
    // next paint. Places far apart, a ball's box and a gauge's column, are
    // each repainted and sent now on their own, so that none sends the
    // rectangle between them; all within this frame.
    const std::vector<QRegion> groups = flushGroups(changed);
    if (redraw == Redraw::Later && groups.size() <= 1) {
        for (const Change &c : changes)
            if (!c.region.isEmpty())
                c.surface->update(c.region.translated(-c.at));
    } else {
        for (const QRegion &group : groups) {
            // The group's parts are marked, and its last part's repaint
            // paints and sends them together.
            const Change *last = nullptr;
            QRegion lastPart;
            for (const Change &c : changes) {
                const QRegion part = c.region & group;
                if (part.isEmpty())
                    continue;
                if (last)
                    last->surface->update(lastPart);
                last = &c;
                lastPart = part.translated(-c.at);
            }
            if (last)
                last->surface->repaint(lastPart);
        }
        if (lcRepaint().isDebugEnabled() && groups.size() > 1)
            qCDebug(lcRepaint) << "sent as" << groups.size() << "repaints";
    }

    showControls(&before, now);
    announcer->sayAll(Announcer::news(before, now));
    if (ear.on())
        ear.shown(before, now, levelHeardNow(), cues);
    followLevelHeard();
}

// The windowed controls that follow the state; with no `before`, all of them.
// Only what changed is set: most ticks change none of these.
void ExamWindow::showControls(const exam::ExamState *before, const exam::ExamState &now)
{
    const auto changed = [before, &now](const auto exam::ExamState::*member) {
        return !before || before->*member != now.*member;
    };
    showLevelDisplay(before, now);
    pkMeter->setValue(now.pkGauge.width);
    delMeter->setValue(now.delGauge.width);
    if (changed(&exam::ExamState::examinerMessage))
        examinerMessage->setPlainText(examText(now.examinerMessage));
    for (const exam::ControlSwitch &c : exam::kControlSwitches)
        if (changed(c.enabledBy))
            enableControl(c.control, (now.*c.enabledBy).enabled);
}

// Which button or menu item is which control, said once.
void ExamWindow::enableControl(exam::Control control, bool enabled)
{
    switch (control) {
    case exam::Control::Deflect: deflectButton->setEnabled(enabled); return;
    case exam::Control::Erase: eraseButton->setEnabled(enabled); return;
    case exam::Control::Confirm: confirmButton->setEnabled(enabled); return;
    case exam::Control::StartOver: startOverItem->setEnabled(enabled); return;
    case exam::Control::Retry: retryItem->setEnabled(enabled); return;
    case exam::Control::Quit: quitItem->setEnabled(enabled); return;
    }
}

// The level display is the player's to type into. The game writes it when
// the level it shows changes, and when the rules say they wrote it (確認
// arming a level, even the same one), over whatever the player typed.
void ExamWindow::showLevelDisplay(const exam::ExamState *before, const exam::ExamState &now)
{
    if (std::exchange(levelDisplayRewritten, false) || !before || before->levelDisplay != now.levelDisplay)
        levelDisplay->setText(examText(now.levelDisplay));
}

void ExamWindow::armWakeUp()
{
    if (unloading || session.busy())
        return; // a waiting handler's step arms its own
    if (replay) {
        ticks->cancel(); // the recording brings the ticks, at their times
        return;
    }
    if (const std::optional<std::int64_t> due = session.nextDueUs())
        ticks->wakeAt(*due);
    else
        ticks->cancel();
}

void ExamWindow::requestClose()
{
    if (unloading)
        return;
    stepShowing = false;
    closing = true;
    const bool boxShown = asking ? !answeredAtOnce : session.boxOpen();
    // The rules end the handler that runs or waits, without showing more,
    // and unload the window (through unload(), or graduate() when that
    // handler passes the last level).
    session.close();
    eventDone();
    if (boxShown)
        services.messages.dismiss(); // its answer finds nothing waiting
}

void ExamWindow::unloadNow(PlayEnd end)
{
    if (unloading)
        return;
    qCDebug(lcWindows).noquote() << designerObjectName(exam::designer::kExamWindow) << "unloads";
    unloading = true;
    ticks->cancel(); // its timers go with it
    replayTimer.stop();
    if (services.keeping)
        services.keeping->playEnded(end); // a graduation's certificate may come now, before this window goes
    unloadWindow(this);
}

void ExamWindow::eventDone()
{
    if (services.keeping)
        services.keeping->eventDone();
}

exam::WaitEnds ExamWindow::showMessage(exam::TextId text)
{
    present(Redraw::Later); // what the handler changed so far shows behind the box
    ticks->cancel();        // the session holds the timers meanwhile
    asking = true;
    answeredAtOnce = false;
    services.messages.present(this, examText(text), [this] { boxAnswered(); });
    asking = false;
    if (replay)
        replayMoved();
    const bool answered = std::exchange(answeredAtOnce, false) || closing;
    return answered ? exam::WaitEnds::Now : exam::WaitEnds::Later;
}

void ExamWindow::playCue(exam::Cue cue)
{
    if (sound)
        ear.play(cue, session.state(), cues);
}

exam::WaitEnds ExamWindow::effectStep(exam::Effect effect)
{
    // The step is drawn now and stays on screen for its time; the window
    // goes on answering its events meanwhile.
    present(Redraw::Now);
    const std::optional<std::int64_t> end = stepClock.stepEnd(stepLength(effect), ticks->nowUs());
    if (!end)
        return exam::WaitEnds::Now;
    stepShowing = true;
    ticks->wakeAt(*end);
    return exam::WaitEnds::Later;
}

void ExamWindow::levelDisplayWritten()
{
    levelDisplayRewritten = true; // shown with the rest of what the handler did
}

void ExamWindow::graduate()
{
    unloadNow(PlayEnd::Graduated);
}

void ExamWindow::unload()
{
    unloadNow();
}

} // namespace app
