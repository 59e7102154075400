#pragma once
// How often a timer really ticks. An interval of 1 ms asks for ticks as fast
// as the platform's timer allows; we take that to be the common desktop tick
// of 64 Hz, so the game has the same pace on every machine.

#include <algorithm>
#include <cstdint>

namespace exam {

inline constexpr std::int64_t kTimerResolutionUs = 15625; // 15.625 ms, 64 Hz

// The interval a timer actually runs at, in microseconds.
inline constexpr std::int64_t effectiveIntervalUs(int intervalMs)
{
    return std::max<std::int64_t>(std::int64_t{intervalMs} * 1000, kTimerResolutionUs);
}

} // namespace exam
