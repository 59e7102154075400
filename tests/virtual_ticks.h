#pragma once
// A clock for the examination window that moves only when a test says so,
// as the simulator's does.

#include "app/windows/tick_source.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace apptest {

class VirtualTicks : public app::TickSource {
public:
    std::int64_t nowUs() const override { return now; }
    void wakeAt(std::int64_t deadlineUs) override { deadline = deadlineUs; }
    void cancel() override { deadline.reset(); }
    QString describe() const override { return QStringLiteral("virtual"); }

    // Moves the clock on by `ms` of play, waking the window at each deadline
    // it armed on the way. Time that passes while a message box is open
    // (passWithBoxOpen) is not play: the end moves on with it.
    void advance(std::int64_t ms)
    {
        const std::int64_t end = now + ms * 1000;
        const std::int64_t boxTimeBefore = boxTime;
        for (;;) {
            const std::int64_t playEnd = end + (boxTime - boxTimeBefore);
            if (!deadline || *deadline > playEnd) {
                now = std::max(now, playEnd);
                return;
            }
            now = std::max(now, *deadline);
            deadline.reset();
            emit woke();
        }
    }

    // A message box stays open for `ms` while the window waits on it.
    void passWithBoxOpen(std::int64_t ms)
    {
        now += ms * 1000;
        boxTime += ms * 1000;
    }

private:
    std::int64_t now = 1'000'000; // any start will do; not zero, to catch a lost offset
    std::optional<std::int64_t> deadline;
    std::int64_t boxTime = 0;
};

} // namespace apptest
