/*
 * A single worker turns one request at a time into a plan. The caller's request fills asked and
 * sets busy; the worker empties asked, plans without holding the mutex, then fills done and clears
 * busy, and the caller collects the plan through take or wait.
 */
#include "bench/planner_thread.h"

#include "bench/clocks.h"

#include <utility>

namespace bench {

PlannerThread::PlannerThread(int horizonPairs)
    : horizonPairs(horizonPairs), worker([this](std::stop_token stop) { run(stop); })
{
}

PlannerThread::~PlannerThread()
{
    worker.request_stop();
    changed.notify_all();
}

bool PlannerThread::request(const PlayPoint &from)
{
    {
        const std::lock_guard lock(mutex);
        if (busy)
            return false;
        // Set here and not by the worker, so that a wait right after the request already blocks.
        busy = true;
        asked = from;
    }
    changed.notify_all();
    return true;
}

std::optional<DeflectPlan> PlannerThread::take()
{
    const std::lock_guard lock(mutex);
    return std::exchange(done, std::nullopt);
}

DeflectPlan PlannerThread::wait()
{
    std::unique_lock lock(mutex);
    // Needs a request whose plan has not been taken yet, since done is dereferenced next.
    changed.wait(lock, [this] { return !busy; });
    DeflectPlan plan = std::move(*done);
    done.reset();
    return plan;
}

void PlannerThread::run(std::stop_token stop)
{
    for (;;) {
        PlayPoint from;
        {
            std::unique_lock lock(mutex);
            if (!changed.wait(lock, stop, [this] { return asked.has_value(); }))
                return;
            from = std::move(*asked);
            asked.reset();
        }
        DeflectPlan plan = planDeflects(from, horizonPairs);
        // Both counters move before the plan is handed over, so whoever receives it finds its cost
        // counted.
        cpu.store(threadCpuNs());
        ++plans;
        {
            const std::lock_guard lock(mutex);
            done = std::move(plan);
            busy = false;
        }
        changed.notify_all();
    }
}

} // namespace bench
