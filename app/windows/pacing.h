#pragma once
// How long the game's synchronous effects stay on screen. The rules count
// their pauses in passes, which take no visible time on a current machine;
// the window turns each pass into a drawn step of a fixed length instead.

#include <chrono>

namespace app {

struct Pacing {
    std::chrono::microseconds startUpPause; // the splash, before the briefing
    std::chrono::microseconds erasePause;   // each of the erase's two pauses
    std::chrono::microseconds flashStep;    // 32 steps of the growing CLEAR flash
    std::chrono::microseconds bannerStep;   // 120 or 127 writes of the falling banner

    // About 1.5 s of splash, 0.4 s per erase pause, 0.6 s of flash, 1.2 s of banner.
    static constexpr Pacing human()
    {
        using namespace std::chrono_literals;
        return {1500ms, 400ms, 18750us, 9600us};
    }
    // No waiting at all, for tests.
    static constexpr Pacing instant() { return {{}, {}, {}, {}}; }
};

// Waits out the steps of an effect without handling any event, so nothing
// can reach the game meanwhile. Consecutive steps keep to a running deadline
// so that an effect lasts its steps' total however long drawing takes.
class StepClock {
public:
    void wait(std::chrono::microseconds step);

private:
    std::chrono::steady_clock::time_point deadline{};
};

} // namespace app
