/*
 * Steps a virtual clock from one due tick to the next, keeping a due time for each running timer.
 * Every tick may start, stop or change timers, so the due times are matched against the
 * examination again after each one.
 */
#include "timer_schedule.h"

#include "timer_pacing.h"

namespace sim {

TimerSchedule::TimerSchedule(exam::Examination &examination)
    : examination(examination)
{
    sync();
}

void TimerSchedule::sync()
{
    for (std::size_t i = 0; i < exam::kTimers.size(); ++i) {
        const exam::Timer &timer = examination.timer(exam::kTimers[i]);
        Armed &a = armed[i];
        const bool enabled = timer.enabled && !examination.unloaded();
        if (!enabled) {
            a = Armed{};
            continue;
        }
        // An unchanged timer keeps its due time; rearming it at each sync would keep putting its
        // tick off.
        if (!a.enabled || a.interval != timer.interval)
            a = Armed{true, timer.interval, now + exam::effectiveIntervalUs(timer.interval)};
    }
}

void TimerSchedule::run(std::int64_t ms)
{
    const std::int64_t end = now + ms * 1000;
    for (;;) {
        std::optional<std::size_t> next;
        for (std::size_t i = 0; i < armed.size(); ++i) {
            // The strict comparison leaves a tie with the lower index.
            if (armed[i].dueUs && *armed[i].dueUs <= end && (!next || *armed[i].dueUs < *armed[*next].dueUs))
                next = i;
        }
        if (!next)
            break;
        Armed &a = armed[*next];
        now = *a.dueUs;
        // Set before the tick, so that the sync after it can still replace or clear it.
        a.dueUs = now + exam::effectiveIntervalUs(a.interval);
        if (examination.tick(exam::kTimers[*next]))
            ++delivered;
        else
            ++dropped;
        sync();
    }
    now = end;
}

} // namespace sim
