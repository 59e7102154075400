/*
 * Paces effect steps by a deadline kept between calls.
 */
#include "app/windows/effect_durations.h"

namespace app {

std::optional<std::int64_t> StepClock::stepEnd(std::chrono::microseconds length, std::int64_t nowUs)
{
    const std::int64_t step = length.count();
    if (step <= 0)
        return std::nullopt;
    // Deadline 100, step 10: a call at 110 returns 110, one at 111 returns 121.
    if (!started || nowUs > deadline + step)
        deadline = nowUs;
    started = true;
    deadline += step;
    return deadline;
}

} // namespace app
