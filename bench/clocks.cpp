/*
 * Reads the CPU-time clocks as one count of nanoseconds: 2 s and 5 ns become 2'000'000'005.
 */
#include "bench/clocks.h"

#include <ctime>

namespace bench {

namespace {

std::int64_t read(clockid_t clock)
{
    timespec time{};
    clock_gettime(clock, &time);
    return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

} // namespace

std::int64_t processCpuNs()
{
    return read(CLOCK_PROCESS_CPUTIME_ID);
}

std::int64_t threadCpuNs()
{
    return read(CLOCK_THREAD_CPUTIME_ID);
}

} // namespace bench
