#include "bench/core_speed.h"

#include "bench/clocks.h"
#include "bench/deflect_planner.h"

#include "app/debug_start.h"
#include "exam/examination.h"
#include "exam/null_host.h"

namespace bench {

namespace {

// The level as 確認 starts it, and how many ticks ball 1 makes from there
// before the one that would reach the examinee.
struct SafeStart {
    exam::ExamState state;
    int safeTicks = 0;
};

SafeStart finalLevelStart()
{
    SafeStart start;
    app::DebugStart{7, 0}.apply(start.state);
    confirm(start.state);
    exam::NullHost host;
    exam::Examination probe(host, start.state);
    while (probe.tick(exam::TimerId::Ball1) && probe.state().timers[exam::TimerId::Ball1].enabled)
        ++start.safeTicks;
    return start;
}

volatile int observed = 0;

} // namespace

std::vector<double> measureCoreSpeed(int runs, double seconds)
{
    const SafeStart start = finalLevelStart();
    const int batch = start.safeTicks; // the level starts over before the ball arrives
    exam::NullHost host;
    std::vector<double> perSecond;
    for (int run = 0; run < runs; ++run) {
        exam::Examination examination(host, start.state);
        long long ticks = 0;
        int checksum = 0;
        const std::int64_t begin = steadyNs();
        const auto end = begin + static_cast<std::int64_t>(seconds * 1e9);
        std::int64_t now = begin;
        while (now < end) {
            for (int i = 0; i < batch; ++i)
                examination.tick(exam::TimerId::Ball1);
            ticks += batch;
            checksum += examination.state().ball1.left;
            examination.mutableState() = start.state;
            now = steadyNs();
        }
        observed = checksum; // keeps the work from being optimised away
        perSecond.push_back(static_cast<double>(ticks) * 1e9 / static_cast<double>(now - begin));
    }
    return perSecond;
}

} // namespace bench
