// The examination window at play: events into the rules, the state back
// onto the screen, and the rules' door to the outside.

#include "app/windows/pomu1.h"

#include "app/logging/log_categories.h"
#include "app/platform/window_placement.h"
#include "app/settings/game_language.h"
#include "app/widgets/command_button.h"
#include "app/widgets/picture_box.h"
#include "app/windows/message_presenter.h"
#include "app/windows/window_registry.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace app {

void Pomu1::click(exam::Control control)
{
    qCDebug(lcExam) << "click" << exam::name(control).data();
    if (isPaused && control != exam::Control::owari)
        return; // paused: only quitting gets through
    const bool armsLevel =
        life == Life::Waiting && control == exam::Control::Command3 && examination.isEnabled(control);
    runHandler([this, control] { examination.click(control); });
    if (armsLevel && life != Life::Unloading)
        showLevelDisplay(nullptr, examination.state(), true);
}

void Pomu1::tick(exam::TimerId id)
{
    qCDebug(lcExam) << "tick" << exam::name(id).data();
    bool ran = false;
    runHandler([this, id, &ran] { ran = examination.tick(id); });
    if (ran && life != Life::Unloading)
        emit timerTicked(id);
}

// The wake-up: every tick due by now, in the schedule's order, then what
// they changed onto the screen, then the wake-up for the next one.
void Pomu1::ticksDue()
{
    if (life != Life::Waiting)
        return; // the handler's end arms the wake-up again
    const std::int64_t now = ticks->nowUs();
    wakingUp = true; // one arming for all the ticks of this wake-up
    std::optional<std::int64_t> firstDue; // when the first of them was due, however late it came
    while (life != Life::Unloading) {
        const std::optional<exam::TimerSchedule::Due> due = schedule.next();
        if (!due || !schedule.take(now))
            break;
        firstDue = firstDue.value_or(due->atUs);
        tick(due->timer);
    }
    wakingUp = false;
    if (life == Life::Unloading)
        return;
    // The ticks of one wake-up (both balls, mostly) are drawn together: one
    // repaint of what they changed between them. And when the next wake-up
    // comes soon enough to show them within a 64 Hz frame (the bug's tick
    // between two of the balls'), that one draws them: at most one repaint
    // a frame.
    const std::int64_t unshown = unshownSince.value_or(firstDue.value_or(now));
    const std::optional<exam::TimerSchedule::Due> next = schedule.next();
    if (next && next->atUs <= unshown + kFrameHoldUs)
        unshownSince = unshown;
    else
        present(Redraw::Later);
    armWakeUp();
}

bool Pomu1::deliverTick(exam::TimerId id)
{
    if (life != Life::Waiting || isPaused || !schedule.running(id) || schedule.held())
        return false;
    tick(id);
    return true;
}

// One handler at a time, to its end; then the window shows what it did.
template <typename Handler> void Pomu1::runHandler(Handler handler)
{
    if (life != Life::Waiting)
        return; // nothing re-enters the rules
    life = Life::InHandler;
    handler();
    if (life == Life::Unloading)
        return;
    if (life == Life::CloseAfterHandler) {
        unloadNow();
        return;
    }
    life = Life::Waiting;
    if (!wakingUp) // a wake-up shows all its ticks at once, see ticksDue()
        present(Redraw::Later);
    followTimers();
    if (std::exchange(pauseAfterHandler, false) && playerAway())
        pause();
}

void Pomu1::present(Redraw redraw)
{
    unshownSince.reset();
    const exam::ExamState &now = examination.state();
    const exam::ExamState before = std::exchange(drawn, now);

    const auto repaint = [redraw](QWidget *surface, const QRegion &region) {
        if (region.isEmpty())
            return;
        if (redraw == Redraw::Now)
            surface->repaint(region);
        else
            surface->update(region);
    };
    repaint(Picture1->inside(), playfieldChanges(before, now));
    repaint(Picture2->inside(), gaugeChanges(before, now));
    repaint(Picture4->inside(), examinerChanges(before, now));

    showControls(&before, now);
}

// The windowed controls that follow the state; with no `before`, all of them.
// Only what changed is set: most ticks change none of these.
void Pomu1::showControls(const exam::ExamState *before, const exam::ExamState &now)
{
    const auto changed = [before, &now](const auto exam::ExamState::*member) {
        return !before || before->*member != now.*member;
    };
    showLevelDisplay(before, now, false);
    if (changed(&exam::ExamState::Text2))
        Text2->setPlainText(examText(now.Text2));
    const std::array<std::pair<exam::Switch exam::ExamState::*, QWidget *>, 3> buttons{
        {{&exam::ExamState::Command1, Command1},
         {&exam::ExamState::Command2, Command2},
         {&exam::ExamState::Command3, Command3}}};
    for (const auto &[member, button] : buttons)
        if (changed(member))
            button->setEnabled((now.*member).enabled);
    const std::array<std::pair<exam::Switch exam::ExamState::*, QAction *>, 3> items{
        {{&exam::ExamState::hajime, hajime}, {&exam::ExamState::tuduki, tuduki}, {&exam::ExamState::owari, owari}}};
    for (const auto &[member, item] : items)
        if (changed(member))
            item->setEnabled((now.*member).enabled);
}

// The level display is the player's to type into. The game writes it when
// the level it shows changes, and when 確認 arms a level, even the same one,
// over whatever the player typed.
void Pomu1::showLevelDisplay(const exam::ExamState *before, const exam::ExamState &now, bool levelArmed)
{
    if (levelArmed || !before || before->Text1 != now.Text1)
        Text1->setText(examText(now.Text1));
}

void Pomu1::followTimers()
{
    schedule.follow(examination, ticks->nowUs());
    if (!wakingUp)
        armWakeUp();
}

void Pomu1::armWakeUp()
{
    if (const std::optional<exam::TimerSchedule::Due> due = schedule.next())
        ticks->wakeAt(due->atUs);
    else
        ticks->cancel();
}

void Pomu1::requestClose()
{
    if (life == Life::Unloading)
        return;
    if (life != Life::Waiting) {
        // Let the handler finish first; a box it waits on is closed as if
        // answered, and the window unloads when the handler returns.
        life = Life::CloseAfterHandler;
        services.messages.dismiss();
        return;
    }
    unloadNow();
}

void Pomu1::unloadNow()
{
    if (life == Life::Unloading)
        return;
    qCDebug(lcWindows) << "pomu1 unloads";
    life = Life::Unloading;
    schedule.follow(std::array<exam::Timer, exam::kTimers.size()>{}, ticks->nowUs()); // its timers go with it
    ticks->cancel();
    unloadWindow(this);
}

std::chrono::microseconds Pomu1::stepLength(exam::Effect effect) const
{
    switch (effect) {
    case exam::Effect::BannerMove: return services.pacing.bannerStep;
    case exam::Effect::FlashGrow: return services.pacing.flashStep;
    case exam::Effect::ErasePause: return services.pacing.erasePause;
    }
    return {};
}

void Pomu1::showMessage(std::string_view text)
{
    if (life == Life::CloseAfterHandler)
        return; // the player has closed the window meanwhile
    present(Redraw::Later); // what the handler changed so far shows behind the box
    schedule.hold(ticks->nowUs());
    ticks->cancel();
    services.messages.present(this, examText(text));
    schedule.release(ticks->nowUs()); // the handler's end arms the wake-up again
}

void Pomu1::playCue(exam::Cue cue)
{
    if (cues)
        cues(cue);
}

void Pomu1::effectStep(exam::Effect effect)
{
    // Draw the step now and hold it; no event is handled meanwhile.
    present(Redraw::Now);
    flushToScreen();
    stepClock.wait(stepLength(effect));
}

void Pomu1::graduate()
{
    emit graduationReached();
    unloadNow();
}

void Pomu1::unload()
{
    unloadNow();
}

} // namespace app
