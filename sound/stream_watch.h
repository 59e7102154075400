#pragma once
// Whether the cue player's sound stream is still being played.
//
// A player process that is alive is not proof that sound comes out: a
// sound server can stop taking a stream's sound and never say so (it
// paused the stream and did not resume it, the stream was corked, moved to
// a sink that was then suspended, or the sink went away). While its stream
// is uncorked the player feeds it whatever the server asks for, silence
// after a cue, so a stream that plays keeps taking sound and its played
// position keeps advancing. The watch is told both, as often as the player
// looks, and says when neither has moved for long enough that the stream
// must be given up and opened afresh.
//
// Until the stream has been seen moving once it is only starting (a server
// may take a while to start a sink); that wait is the player's to bound.

#include <chrono>
#include <cstdint>

namespace sound {

class StreamWatch {
public:
    using Clock = std::chrono::steady_clock;

    // A stream fed all the time takes sound every few milliseconds; one
    // that has taken nothing for this long has stopped. Short enough that
    // the next cue is heard within about a second of the stop, long enough
    // that a busy machine's late wake-ups never look like one.
    static constexpr std::chrono::milliseconds kStoppedAfter{750};

    enum class Verdict {
        Starting, // never seen moving yet
        Playing,  // moved within kStoppedAfter
        Stopped,  // moved once, then not for kStoppedAfter or longer
    };

    // `taken` counts the bytes the stream has taken from the player,
    // `played` the microseconds it says it has played; each only grows
    // while the stream plays.
    Verdict look(Clock::time_point now, std::int64_t taken, std::int64_t played);

    // Forgets everything, as for a stream just opened.
    void restart() { *this = StreamWatch{}; }

    bool seenMoving() const { return moved; }

private:
    bool looked = false;
    bool moved = false;
    std::int64_t lastTaken = 0;
    std::int64_t lastPlayed = 0;
    Clock::time_point lastMove{};
};

} // namespace sound
