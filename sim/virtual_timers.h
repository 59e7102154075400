#pragma once
// The examination's timers on a virtual clock: the game's own schedule
// (exam/timer_schedule.h), with time moving only when run() says so.

#include "exam/examination.h"
#include "exam/timer_schedule.h"

#include <cstdint>
#include <optional>

namespace sim {

class VirtualTimers {
public:
    explicit VirtualTimers(exam::Examination &examination);

    // Call after every handler that ran outside run(): picks up timers that
    // were started, stopped or re-intervalled.
    void sync();

    // Advances the clock by ms, running each tick that falls due at its
    // moment.
    void run(std::int64_t ms);

    // The player pauses for ms and goes on: the clock moves on and no
    // timer counts meanwhile. Outside a level in play there is no pause and
    // the time runs as in run().
    void pause(std::int64_t ms);

    std::int64_t nowUs() const { return now; }
    // The time a running timer has left before its next tick.
    std::optional<std::int64_t> remainingUs(exam::TimerId id) const { return schedule.remainingUs(id, now); }
    // Ticks the schedule delivered to a timer that turned out to be stopped;
    // always 0 unless the schedule lost track of a stop.
    long long droppedTicks() const { return dropped; }
    long long deliveredTicks() const { return delivered; }

private:
    exam::Examination &examination;
    exam::TimerSchedule schedule;
    std::int64_t now = 0;
    long long dropped = 0;
    long long delivered = 0;
};

} // namespace sim
