#pragma once
// Plans 屈折 away from the window's thread, so that looking ahead never
// delays a tick of the game, and counts the CPU time it spends so that the
// bench can keep it out of the game's figures.

#include "bench/deflect_planner.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace bench {

class PlannerThread {
public:
    explicit PlannerThread(int horizonPairs);
    ~PlannerThread();
    PlannerThread(const PlannerThread &) = delete;
    PlannerThread &operator=(const PlannerThread &) = delete;

    // Starts planning from `from` unless a plan is being made; false then.
    bool request(const PlayPoint &from);
    // The plan finished since the last call, if any.
    std::optional<DeflectPlan> take();
    // Waits for the plan asked for last.
    DeflectPlan wait();

    std::int64_t cpuNs() const { return cpu.load(); }
    int plansMade() const { return plans.load(); }

private:
    void run(std::stop_token stop);

    const int horizonPairs;
    std::mutex mutex;
    std::condition_variable_any changed;
    std::optional<PlayPoint> asked;
    std::optional<DeflectPlan> done;
    bool busy = false;
    std::atomic<std::int64_t> cpu{0};
    std::atomic<int> plans{0};
    std::jthread worker; // last: starts once the rest is ready
};

} // namespace bench
