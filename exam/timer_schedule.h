#pragma once
// When the examination's five timers tick. The window runs this schedule on
// the real clock and the simulator on a virtual one, so both tick alike.
// Every answer the game gives about time is here, once:
//
//  - Pace: a timer ticks every effectiveIntervalUs(Interval) (timer_pacing.h):
//    its Interval, or 15.625 ms (64 Hz) for anything shorter.
//  - A count starts when a timer is enabled, and again when its Interval is
//    set to a new value. Both are seen after the handler that did them:
//    a handler that stops and restarts a timer, or sets its Interval and
//    back, leaves the count as it was.
//  - Ticks that fall due at the same moment come in the order of TimerId,
//    ball 1 first and the bug last.
//  - A late tick comes once. The next tick is one period after the one that
//    was due, unless that moment has passed too; then it is one period after
//    the late tick. Ticks missed while the game was busy never pile up.
//  - Time spent with a message box open, or paused, does not count: while the schedule
//    is held nothing falls due, and when it is released every timer goes on
//    with the time it had left.
//
// The clock is the host's, in microseconds; only its differences matter.

#include "exam/examination.h"

#include <array>
#include <cstdint>
#include <optional>

namespace exam {

class TimerSchedule {
public:
    struct Due {
        TimerId timer;
        std::int64_t atUs;
        friend bool operator==(const Due &, const Due &) = default;
    };

    // Takes up the state's timers as they are after a handler, at `nowUs`.
    void follow(const Examination &examination, std::int64_t nowUs);
    void follow(const std::array<Timer, kTimers.size()> &timers, std::int64_t nowUs);

    // The tick that falls due first; nothing while held or with no timer
    // running.
    std::optional<Due> next() const;

    // Takes the first tick if it is due by `nowUs` and counts that timer's
    // next period; the caller then runs the timer's handler and follows the
    // state again.
    std::optional<TimerId> take(std::int64_t nowUs);

    // A message box opens and closes, or the player pauses and goes on.
    void hold(std::int64_t nowUs);
    void release(std::int64_t nowUs);
    bool held() const { return heldSince.has_value(); }

    // The time a running timer has left before its next tick; while held,
    // the time it had left when the hold began.
    std::optional<std::int64_t> remainingUs(TimerId id, std::int64_t nowUs) const;

    bool running(TimerId id) const { return armed[index(id)].dueUs.has_value(); }
    std::optional<std::int64_t> dueUs(TimerId id) const { return armed[index(id)].dueUs; }
    // The period a running timer ticks at.
    std::int64_t periodUs(TimerId id) const;

private:
    static std::size_t index(TimerId id) { return static_cast<std::size_t>(id); }

    struct Armed {
        int interval = 0;
        std::optional<std::int64_t> dueUs; // set while the timer runs
    };
    std::array<Armed, kTimers.size()> armed{};
    std::optional<std::int64_t> heldSince;
};

} // namespace exam
