#pragma once
// The arithmetic of a game timer's ticks. The platform's timer counts whole
// milliseconds; the schedule keeps each tick's deadline in nanoseconds, so
// that an interval of 15.625 ms runs as 15 and 16 ms in turn and 64 ticks
// take exactly one second. A tick that comes late by more than a period
// does not make up for the ones missed: the next deadline starts from it.

#include <cstdint>

namespace app {

class TickSchedule {
public:
    void start(std::int64_t periodNs, std::int64_t nowNs)
    {
        period = periodNs;
        deadline = nowNs + periodNs;
    }

    // A tick has come at `nowNs`: sets the deadline of the next one.
    void ticked(std::int64_t nowNs)
    {
        deadline += period;
        if (deadline <= nowNs)
            deadline = nowNs + period;
    }

    // Whole milliseconds from `nowNs` to the deadline, never early.
    int msUntilDeadline(std::int64_t nowNs) const
    {
        const std::int64_t remaining = deadline - nowNs;
        return remaining <= 0 ? 0 : static_cast<int>((remaining + 999'999) / 1'000'000);
    }

    std::int64_t periodNs() const { return period; }
    std::int64_t deadlineNs() const { return deadline; }

private:
    std::int64_t period = 0;
    std::int64_t deadline = 0;
};

} // namespace app
