#pragma once
// The pace a recorded play is watched at: the recording's clock against the
// watcher's. The play itself (the balls' ticks, the effects' steps, a box
// coming up) goes at the chosen speed, ×1 to ×16. What is not play is
// shortened: a stretch in which the game waited for the player and nothing
// the player did came (a box left open, 確認 not yet pressed, the GAME OVER
// banner resting, the menus left alone, a pause) lasts at most
// kLongestWaitUs at ×1, that scaled by the speed too; what the recording
// holds within it (the examiner's talk) comes in the same order, closer
// together.
//
// Nothing here reads a clock or knows the game: the replayer says when the
// game waits and until which moment of the recording, and asks when a
// moment of the recording falls due. Played as recorded (the simulator's
// way), every moment is due at its own time from the origin.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

namespace record {

class ReplayPace {
public:
    static constexpr std::array<int, 5> kSpeeds{1, 2, 4, 8, 16};
    static constexpr std::int64_t kLongestWaitUs = 1'000'000;

    enum class Waits {
        AsRecorded, // every moment at its time, scaled by the speed
        Shortened,  // a wait for the player lasts kLongestWaitUs at most
    };

    // The recording's clock starts at originUs on the watcher's.
    explicit ReplayPace(std::int64_t originUs, Waits waits = Waits::AsRecorded, int speed = 1);

    static bool validSpeed(int speed);
    int speed() const { return currentSpeed; }
    // From nowUs on; false when it is the fastest (slowest) already.
    bool faster(std::int64_t nowUs);
    bool slower(std::int64_t nowUs);
    void setSpeed(int speed, std::int64_t nowUs); // one of kSpeeds

    // When the recording's moment recordedUs falls due on the watcher's
    // clock (a moment passed already: at once, on the last anchor).
    std::int64_t dueUs(std::int64_t recordedUs) const;
    // The recording's clock at nowUs on the watcher's.
    std::int64_t recordedUs(std::int64_t nowUs) const;

    // From nowUs the game waits for the player until the recording's
    // moment untilUs, the player's next act. Said again with the same
    // moment, it is the same wait, not a new one.
    void waitUntil(std::int64_t nowUs, std::int64_t untilUs);
    // From nowUs the game plays: a wait said before is over.
    void play(std::int64_t nowUs);
    bool waiting() const { return wait.has_value(); }

    // The watcher's pause: the recording's clock stands still meanwhile.
    void hold(std::int64_t nowUs);
    void release(std::int64_t nowUs);
    bool held() const { return heldSince.has_value(); }

    // The recording's clock is at recordedUs now (after a skip).
    void jumpTo(std::int64_t nowUs, std::int64_t recordedUs);

    // How long a step of an effect stays on screen at this speed.
    std::chrono::microseconds scaled(std::chrono::microseconds length) const { return length / currentSpeed; }

private:
    struct Wait {
        std::int64_t untilUs; // on the recording's clock
        std::int64_t lastsUs; // on the watcher's, from the anchor
    };
    void anchorAt(std::int64_t nowUs);

    Waits waits;
    int currentSpeed;
    // The watcher's clock at anchorNowUs is the recording's at anchorRecordedUs.
    std::int64_t anchorNowUs;
    std::int64_t anchorRecordedUs = 0;
    std::optional<Wait> wait; // from the anchor on
    std::optional<std::int64_t> heldSince;
};

} // namespace record
