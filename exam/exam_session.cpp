/*
 * Passes clicks and due ticks to the rules one at a time, and logs each accepted one before its
 * handler runs. The session is also the rules' host, so a box opened by a handler comes back
 * through showMessage(), which holds the schedule. A handler that waits is continued by
 * waitOver(). After each handler, settle() carries out a delayed close and brings the schedule
 * into line with the timers.
 */
#include "exam/exam_session.h"

#include "exam/level_in_play.h"

namespace exam {

ExamSession::ExamSession(ExamHost &outside, const SessionClock &clock, ExamState initial)
    : outside(outside), clock(clock), rules(static_cast<ExamHost &>(*this), std::move(initial))
{
    followTimers();
}

void ExamSession::followTimers()
{
    schedule.follow(rules, clock.nowUs());
}

void ExamSession::settle()
{
    if (std::exchange(closeAsked, false)) {
        rules.finishNow();
        rules.close();
    }
    // A handler that still waits may change more timers, so the schedule follows them only after
    // its end.
    if (!waiting())
        followTimers();
}

bool ExamSession::click(Control control)
{
    if ((isPaused && control != Control::Quit) || !rules.takes(control))
        return false;
    if (events)
        events->clicked(control);
    rules.click(control);
    settle();
    return true;
}

bool ExamSession::tick(TimerId timer)
{
    if (isPaused || !rules.takes(timer))
        return false;
    if (events)
        events->ticked(timer);
    rules.tick(timer);
    settle();
    return true;
}

ExamSession::Wake ExamSession::runDue(std::int64_t nowUs, const std::function<void(TimerId)> &ticked)
{
    Wake wake;
    // Tested anew for each tick, since the one before may have opened a box or unloaded the
    // window.
    while (!busy() && !isPaused && !unloaded()) {
        const std::optional<TimerSchedule::Due> due = schedule.next();
        if (!due || !schedule.take(nowUs))
            break;
        // Keeps the earliest time: ticks due at 1000 and 2000 leave 1000.
        wake.firstDueUs = wake.firstDueUs.value_or(due->atUs);
        if (!rules.takes(due->timer)) {
            ++dropped;
            continue;
        }
        if (events)
            events->ticked(due->timer);
        rules.tick(due->timer);
        ++delivered;
        ++wake.ticks;
        settle();
        if (ticked)
            ticked(due->timer);
    }
    return wake;
}

std::optional<std::int64_t> ExamSession::nextDueUs() const
{
    if (busy() || unloaded())
        return std::nullopt;
    if (const std::optional<TimerSchedule::Due> due = schedule.next())
        return due->atUs;
    return std::nullopt;
}

WaitEnds ExamSession::showMessage(TextId text)
{
    // Held before the call, because the host may show the box in a loop of its own and return only
    // once it is answered.
    schedule.hold(clock.nowUs());
    const WaitEnds ends = outside.showMessage(text);
    if (ends == WaitEnds::Now) {
        schedule.release(clock.nowUs());
        if (events)
            events->answered();
    } else
        boxWaits = true;
    return ends;
}

bool ExamSession::waitOver()
{
    if (!waiting())
        return true;
    // Only a box took a hold; after an effect step there is nothing to release or log.
    if (std::exchange(boxWaits, false)) {
        schedule.release(clock.nowUs());
        if (events)
            events->answered();
    }
    rules.goOn();
    settle();
    // False when the handler has gone on only to its next wait.
    return !waiting();
}

bool ExamSession::pause()
{
    if (isPaused)
        return true;
    if (busy() || unloaded() || !levelInPlay(state()))
        return false;
    isPaused = true;
    schedule.hold(clock.nowUs());
    if (events)
        events->paused();
    return true;
}

void ExamSession::resume()
{
    // Without this check a stray resume would release a hold that an open box had taken.
    if (!std::exchange(isPaused, false))
        return;
    schedule.release(clock.nowUs());
    if (events)
        events->resumed();
}

void ExamSession::close()
{
    if (unloaded())
        return;
    // A recording keeps it as 終わりにする: the rules end the same way.
    if (events)
        events->clicked(Control::Quit);
    // Gives back the box's hold; no answer is logged, as the logged click on Quit stands for it.
    if (std::exchange(boxWaits, false))
        schedule.release(clock.nowUs());
    if (rules.running()) {
        // Called from inside the handler (a host that shows its box in a
        // loop of its own): it ends without waiting, then the window goes.
        rules.hurry();
        closeAsked = true;
        return;
    }
    rules.finishNow(); // a waiting handler ends; it may graduate, which unloads
    rules.close();
    followTimers(); // an unloaded window's timers are gone
}

void runFor(ExamSession &session, VirtualClock &clock, std::int64_t ms)
{
    const std::int64_t end = clock.nowUs() + ms * 1000;
    // A tick due exactly at the end still runs: from 0 with `ms` 2, one due at 2000 does and one
    // at 2001 does not. A handler that waits ends the loop early, yet the clock still moves to the
    // end.
    for (std::optional<std::int64_t> due; (due = session.nextDueUs()) && *due <= end;) {
        clock.set(*due);
        session.runDue(*due);
    }
    clock.set(end);
}

void pauseFor(ExamSession &session, VirtualClock &clock, std::int64_t ms)
{
    if (!session.pause()) {
        runFor(session, clock, ms);
        return;
    }
    clock.set(clock.nowUs() + ms * 1000);
    session.resume();
}

} // namespace exam
