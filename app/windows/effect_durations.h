#pragma once
// How long the game's effects stay on screen. The rules count their pauses
// in passes, which take no visible time on a current machine; the window
// turns each pass into a drawn step of a fixed length instead.

#include <chrono>
#include <cstdint>
#include <optional>

namespace app {

struct EffectDurations {
    std::chrono::microseconds startUpPause; // the splash, before the briefing
    std::chrono::microseconds erasePause;   // each of the erase's two pauses
    std::chrono::microseconds flashStep;    // 32 steps of the growing CLEAR flash
    std::chrono::microseconds bannerStep;   // 120 or 127 writes of the falling banner

    // About 1.5 s of splash, 0.4 s per erase pause, 0.6 s of flash, 1.2 s of banner.
    static constexpr EffectDurations human()
    {
        using namespace std::chrono_literals;
        return {1500ms, 400ms, 18750us, 9600us};
    }
    // No waiting at all, for tests.
    static constexpr EffectDurations instant() { return {{}, {}, {}, {}}; }
};

// When each step of an effect ends. Consecutive steps keep to a running
// deadline, so that an effect lasts its steps' total however long drawing
// them takes; a step that comes more than a step after the last deadline
// starts a new run.
class StepClock {
public:
    // The end of a step of `length` shown from `nowUs` on; nothing for a
    // step that takes no time.
    std::optional<std::int64_t> stepEnd(std::chrono::microseconds length, std::int64_t nowUs);

private:
    std::int64_t deadline = 0;
    bool started = false;
};

} // namespace app
