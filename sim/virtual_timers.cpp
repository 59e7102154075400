#include "sim/virtual_timers.h"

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

} // namespace sim
