#pragma once
// What playing by ear sounds like: a soft tone for each ball, whose pitch
// says how high it is and whose place between the speakers says how far
// across, and the gauges' two chimes. Everything is made here in code.
//
// A tone glides to each new place (about 15 ms) and fades in and out, so
// it never clicks; a ball that is not told of for a while fades by itself.
// Adding a tone to the mix neither allocates nor waits.

#include "sound/cue_pcm.h"

#include <array>
#include <cstdint>

namespace sound {

// Where a ball is: Left and Top in twips, as the rules keep them.
struct BallPlace {
    int left = 0;
    int top = 0;
};

// Gains of the two speakers for a place between them.
struct PanGains {
    double left = 1.0;
    double right = 1.0;
};

inline constexpr std::size_t kEarBalls = 2;

// The tone's pitch: 220 Hz at the top of the playfield (Top -60), two
// octaves higher at the bottom (Top 4040), times 1.5 for ball 2.
double ballFrequency(std::size_t ball, int top);
// How far across, 0 (far left) .. 1 (far right), over the ball's range.
double ballPan(std::size_t ball, int left);
// Equal power: the tone is as loud wherever it is.
PanGains equalPowerPan(double pan);
// For a cue file: the same law, the louder side kept at its own level, so
// a cue in the middle is exactly as it was made.
PanGains cuePan(double pan);

class BallTone {
public:
    // The tone's level at full volume (-18 dB of full scale).
    static constexpr double kLevel = 0.125;
    // About 15 ms to reach a new pitch and place.
    static constexpr double kGlideSeconds = 0.005; // a third of it
    static constexpr double kFadeInSeconds = 0.010;
    static constexpr double kFadeOutSeconds = 0.020;
    // A ball whose ticks stop coming (the game stalled) fades by itself.
    static constexpr double kSilentAfterSeconds = 0.25;
    // Ball 2's tremolo.
    static constexpr double kTremoloHz = 6.0;
    static constexpr double kTremoloDepth = 0.35;

    explicit BallTone(std::size_t ball = 0) : ball(ball) {}

    // The ball is here now: its tone sounds (fading in if it did not).
    void moveTo(BallPlace place);
    // Its timer stopped: the tone fades out.
    void fadeOut();
    // Heard, or still fading out.
    bool sounding() const { return wanted || envelope > 0.0; }

    // Adds `frames` interleaved stereo frames of the tone to `mix`.
    void addTo(int *mix, std::int64_t frames);

    // What it glides towards, and where it is now (for tests).
    double frequencyNow() const { return frequency; }
    PanGains gainsNow() const { return gains; }

private:
    std::size_t ball;
    bool wanted = false;
    bool placed = false;
    double targetFrequency = 220.0;
    PanGains targetGains{};
    double frequency = 220.0;
    PanGains gains{};
    double envelope = 0.0;
    double phase = 0.0;        // of the tone, in turns
    double tremoloPhase = 0.0; // in turns
    std::int64_t framesSinceTold = 0;
};

enum class Chime {
    PkFull,       // P.K. has become full: 屈折 works
    DelErasable,  // DEL has passed the mark: 消去 works
};
inline constexpr std::array kChimes{Chime::PkFull, Chime::DelErasable};

// A chime as the mixer plays it: short decaying bells in the middle.
CuePcm makeChime(Chime chime);
// Its bells' pitches, in order.
std::array<double, 2> chimeFrequencies(Chime chime);

} // namespace sound
