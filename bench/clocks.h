#pragma once
// The clocks the bench reads: the steady clock shared with the programs it
// starts, and CPU time of the process or of the calling thread.

#include <chrono>
#include <cstdint>

namespace bench {

inline std::int64_t steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t processCpuNs();
std::int64_t threadCpuNs();

} // namespace bench
