#pragma once
// What the ear player hears of the game's sound, with no Qt: stereo float
// frames at 48 kHz in, ball 1's tone as one reading a period out (its
// Left from the pan, its Top from the pitch, by the Play by ear laws), and
// the two chimes (P.K. full, DEL erasable) as events.
//
// Time is counted in the game's ticks (64 a second) from the first frame
// heard, so readings and the ball's path share one clock.

#include "tests/ear_course.h"

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

namespace ear {

inline constexpr int kRate = 48000;
inline constexpr double kFramesPerTick = static_cast<double>(kRate) / kTicksPerSecond;

// The laws the game sounds ball 1 by.
double leftFromPan(double pan); // 0 far left .. 1 far right
double topFromFrequency(double hz);
double panFromLeft(double left);
double frequencyFromTop(double top);

struct Reading {
    double tick;  // the middle of the period
    double left;  // twips
    double top;   // twips
    double level; // RMS of the period, both channels
};

enum class Chime { PkFull, DelErasable };
struct ChimeHeard {
    Chime chime;
    double tick;
};

// Second-order section (RBJ cookbook), direct form I.
class Biquad {
public:
    static Biquad lowPass(double hz);
    static Biquad highPass(double hz);
    float step(float x);

private:
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

class Listener {
public:
    Listener();
    void feed(const float *interleaved, std::size_t frames);

    double now() const { return static_cast<double>(frames) / kFramesPerTick; }
    // The readings of the last half second, oldest first.
    const std::deque<Reading> &readings() const { return heard; }
    // Whether the tone sounded within the last `ticks`.
    bool toneOn(double ticks = 3) const;
    std::vector<ChimeHeard> takeChimes();

    static constexpr float kToneFloor = 0.004f; // RMS: about -48 dBFS

private:
    void tone(float left, float right);
    void chimeBlock();

    long long frames = 0;
    // The tone: band-limited to its range, each channel alike.
    std::array<Biquad, 3> leftBand, rightBand;
    float lastMono = 0;
    double lastCrossing = -1; // frame, with its fraction
    double sumLeft = 0, sumRight = 0;
    int periodFrames = 0;
    std::deque<Reading> heard;

    // The chimes: 10 ms blocks, Hann-windowed, at each bell's pitch.
    std::vector<float> block;
    struct Band {
        double hz;
        int run = 0; // blocks in a row it sounds
        int quiet = 99;
    };
    std::array<Band, 3> bands{{{2637}, {2093}, {3136}}};
    bool pkSounding = false;
    double delLowEnd = -1e9; // tick the low DEL note was last heard
    bool delSounding = false;
    std::vector<ChimeHeard> chimes;
};

// Ball phase of one axis that best fits the readings from `since` on,
// given at `atTick` (fractional; the axis moving one step a tick), and how
// far the readings stand from it (RMS twips).
struct PhaseFit {
    double phase;
    double residual;
    int readings;
};
std::optional<PhaseFit> fitPhase(const Axis &axis, const std::deque<Reading> &readings, double since,
                                 double atTick, bool across);

} // namespace ear
