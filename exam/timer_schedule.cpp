/*
 * Turns the timers' enabled flags and intervals into due times and hands out their ticks one by
 * one. follow() arms or clears the entries, next() finds the earliest, and take() consumes it and
 * sets the one after. An entry without dueUs is a stopped timer; while heldSince is set, next()
 * and so take() give nothing.
 */
#include "exam/timer_schedule.h"

#include "exam/timer_pacing.h"

namespace exam {

void TimerSchedule::follow(const Examination &examination, std::int64_t nowUs)
{
    std::array<Timer, kTimers.size()> timers{};
    if (!examination.unloaded()) // an unloaded window's timers are gone
        for (const TimerId id : kTimers)
            timers[index(id)] = examination.timer(id);
    follow(timers, nowUs);
}

void TimerSchedule::follow(const std::array<Timer, kTimers.size()> &timers, std::int64_t nowUs)
{
    for (std::size_t i = 0; i < timers.size(); ++i) {
        const Timer &timer = timers[i];
        Armed &a = armed[i];
        // A running timer with an unchanged interval matches neither branch and keeps its due
        // time, so following after every handler delays no tick.
        if (!timer.enabled)
            a = Armed{};
        else if (!a.dueUs || a.interval != timer.interval)
            a = Armed{timer.interval, nowUs + effectiveIntervalUs(timer.interval)};
    }
}

std::optional<TimerSchedule::Due> TimerSchedule::next() const
{
    if (heldSince)
        return std::nullopt;
    std::optional<Due> first;
    for (std::size_t i = 0; i < armed.size(); ++i) {
        // Strictly earlier: of ticks due together the lower timer comes first.
        if (armed[i].dueUs && (!first || *armed[i].dueUs < first->atUs))
            first = Due{kTimers[i], *armed[i].dueUs};
    }
    return first;
}

std::optional<TimerId> TimerSchedule::take(std::int64_t nowUs)
{
    const std::optional<Due> due = next();
    if (!due || due->atUs > nowUs)
        return std::nullopt;
    Armed &a = armed[index(due->timer)];
    const std::int64_t period = effectiveIntervalUs(a.interval);
    // With a 100 ms period and a tick due at 100 ms, taking it at 130 gives 200 next; taking it at
    // 250 gives 350, as 200 has passed.
    a.dueUs = due->atUs + period;
    if (*a.dueUs <= nowUs)
        a.dueUs = nowUs + period;
    return due->timer;
}

void TimerSchedule::hold(std::int64_t nowUs)
{
    if (!heldSince)
        heldSince = nowUs;
}

void TimerSchedule::release(std::int64_t nowUs)
{
    if (!heldSince)
        return;
    // Due at 500, held at 300 and released at 1000, a tick moves by 700 to 1200: still 200 away.
    const std::int64_t heldFor = nowUs - *heldSince;
    heldSince.reset();
    for (Armed &a : armed)
        if (a.dueUs)
            *a.dueUs += heldFor;
}

std::optional<std::int64_t> TimerSchedule::remainingUs(TimerId id, std::int64_t nowUs) const
{
    const Armed &a = armed[index(id)];
    if (!a.dueUs)
        return std::nullopt;
    // Negative once a tick is overdue and not yet taken.
    return *a.dueUs - heldSince.value_or(nowUs);
}

std::int64_t TimerSchedule::periodUs(TimerId id) const
{
    const Armed &a = armed[index(id)];
    return a.dueUs ? effectiveIntervalUs(a.interval) : 0;
}

} // namespace exam
