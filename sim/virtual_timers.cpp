/*
 * Moves a virtual clock through the ticks the schedule names and passes each to the examination,
 * following its timers again after every tick.
 */
#include "sim/virtual_timers.h"

#include "exam/level_in_play.h"

namespace sim {

VirtualTimers::VirtualTimers(exam::Examination &examination)
    : examination(examination)
{
    sync();
}

void VirtualTimers::sync()
{
    schedule.follow(examination, now);
}

void VirtualTimers::run(std::int64_t ms)
{
    const std::int64_t end = now + ms * 1000;
    // A tick due exactly at the end still runs.
    for (std::optional<exam::TimerSchedule::Due> due; (due = schedule.next()) && due->atUs <= end;) {
        now = due->atUs;
        const std::optional<exam::TimerId> timer = schedule.take(now);
        if (examination.tick(*timer))
            ++delivered;
        else
            ++dropped;
        sync();
    }
    now = end;
}

void VirtualTimers::pause(std::int64_t ms)
{
    if (!exam::levelInPlay(examination.state())) {
        run(ms);
        return;
    }
    // The clock jumps only between hold and release, and no tick is delivered meanwhile.
    schedule.hold(now);
    now += ms * 1000;
    schedule.release(now);
}

} // namespace sim
