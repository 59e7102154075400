#pragma once
// A virtual clock for the examination's five timers. A timer starts counting
// its interval when it is enabled or its interval changes, like a QTimer that
// is (re)started; it ticks at its effective interval (see timer_pacing.h).
// Ticks that fall due together are delivered in the order Timer1 .. Timer5.

#include "examination.h"

#include <array>
#include <cstdint>
#include <optional>

namespace sim {

class TimerSchedule {
public:
    explicit TimerSchedule(exam::Examination &examination);

    // Call after every handler that ran outside run(): picks up timers that
    // were started, stopped or re-intervalled.
    void sync();

    // Advances the clock by ms, running each tick that falls due.
    void run(std::int64_t ms);

    std::int64_t nowUs() const { return now; }
    // Ticks the schedule delivered to a timer that turned out to be stopped;
    // always 0 unless the schedule lost track of a stop.
    long long droppedTicks() const { return dropped; }
    long long deliveredTicks() const { return delivered; }

private:
    struct Armed {
        bool enabled = false;
        int interval = 0;
        std::optional<std::int64_t> dueUs;
    };

    exam::Examination &examination;
    std::array<Armed, exam::kTimers.size()> armed{};
    std::int64_t now = 0;
    long long dropped = 0;
    long long delivered = 0;
};

} // namespace sim
