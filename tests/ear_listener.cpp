#include "tests/ear_listener.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace ear {

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kKeepTicks = 32; // half a second of readings
constexpr int kBlock = 480;       // 10 ms
} // namespace

double leftFromPan(double pan) { return pan * 4400 - 100; }
double panFromLeft(double left) { return std::clamp((left + 100) / 4400, 0.0, 1.0); }
double topFromFrequency(double hz) { return 4100 * std::log(hz / 220) / std::log(4.0) - 60; }
double frequencyFromTop(double top) { return 220 * std::pow(4.0, (top + 60) / 4100); }

Biquad Biquad::lowPass(double hz)
{
    const double w = 2 * kPi * hz / kRate, alpha = std::sin(w) / std::numbers::sqrt2;
    const double c = std::cos(w), a0 = 1 + alpha;
    Biquad q;
    q.b0 = (1 - c) / 2 / a0, q.b1 = (1 - c) / a0, q.b2 = (1 - c) / 2 / a0;
    q.a1 = -2 * c / a0, q.a2 = (1 - alpha) / a0;
    return q;
}

Biquad Biquad::highPass(double hz)
{
    const double w = 2 * kPi * hz / kRate, alpha = std::sin(w) / std::numbers::sqrt2;
    const double c = std::cos(w), a0 = 1 + alpha;
    Biquad q;
    q.b0 = (1 + c) / 2 / a0, q.b1 = -(1 + c) / a0, q.b2 = (1 + c) / 2 / a0;
    q.a1 = -2 * c / a0, q.a2 = (1 - alpha) / a0;
    return q;
}

float Biquad::step(float x)
{
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return static_cast<float>(y);
}

Listener::Listener()
{
    // Above 150 Hz and below about 1 kHz: the tone's 220 .. 880 Hz, without
    // the chimes (2 kHz and up) and most of the cues' brightness.
    leftBand = {Biquad::highPass(150), Biquad::lowPass(1000), Biquad::lowPass(1000)};
    rightBand = leftBand;
    block.reserve(kBlock);
}

void Listener::feed(const float *interleaved, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const float l = interleaved[2 * i], r = interleaved[2 * i + 1];
        tone(l, r);
        block.push_back((l + r) / 2);
        if (block.size() == kBlock) {
            chimeBlock();
            block.clear();
        }
        ++frames;
    }
    while (!heard.empty() && heard.front().tick < now() - kKeepTicks)
        heard.pop_front();
}

// One reading a period, from one rising zero crossing of the band-limited
// sum to the next: the pitch from its length, the pan from the energy of
// each channel over it (whole periods, so no ripple).
void Listener::tone(float left, float right)
{
    float l = left, r = right;
    for (Biquad &q : leftBand)
        l = q.step(l);
    for (Biquad &q : rightBand)
        r = q.step(r);
    const float mono = l + r;
    if (lastMono <= 0 && mono > 0) {
        const double crossing = static_cast<double>(frames) - 1 + lastMono / (lastMono - mono);
        if (lastCrossing >= 0 && periodFrames > 0) {
            const double period = crossing - lastCrossing;
            const double hz = kRate / period;
            const double level = std::sqrt((sumLeft + sumRight) / periodFrames);
            if (hz > 190 && hz < 1000 && level > kToneFloor) {
                const double pan = std::atan2(std::sqrt(sumRight), std::sqrt(sumLeft)) / (kPi / 2);
                heard.push_back({(lastCrossing + crossing) / 2 / kFramesPerTick, leftFromPan(pan),
                                 topFromFrequency(hz), level});
            }
        }
        lastCrossing = crossing;
        sumLeft = sumRight = 0;
        periodFrames = 0;
    }
    sumLeft += static_cast<double>(l) * l;
    sumRight += static_cast<double>(r) * r;
    ++periodFrames;
    lastMono = mono;
}

bool Listener::toneOn(double ticks) const { return !heard.empty() && heard.back().tick > now() - ticks; }

std::vector<ChimeHeard> Listener::takeChimes() { return std::exchange(chimes, {}); }

// A bell sounds in a block when its pitch stands well above the band
// around it: a broad cue lifts both and is no bell.
void Listener::chimeBlock()
{
    const auto amplitude = [this](double hz) {
        const double w = 2 * kPi * hz / kRate;
        double re = 0, im = 0, gain = 0;
        for (int n = 0; n < kBlock; ++n) {
            const double hann = 0.5 - 0.5 * std::cos(2 * kPi * n / (kBlock - 1));
            re += block[n] * hann * std::cos(w * n);
            im -= block[n] * hann * std::sin(w * n);
            gain += hann;
        }
        return 2 * std::hypot(re, im) / gain;
    };
    const double tick = now() - kBlock / kFramesPerTick;
    for (Band &b : bands) {
        const double at = amplitude(b.hz);
        const double beside = std::max(amplitude(b.hz - 350), amplitude(b.hz + 350));
        const bool sounds = at > 0.01 && at > 4 * beside;
        b.run = sounds ? b.run + 1 : 0;
        b.quiet = sounds ? 0 : b.quiet + 1;
    }
    Band &pk = bands[0], &low = bands[1], &high = bands[2];
    if (pk.run >= 3 && !pkSounding) {
        pkSounding = true;
        chimes.push_back({Chime::PkFull, tick - 2 * kBlock / kFramesPerTick});
    }
    if (pk.quiet >= 5)
        pkSounding = false;
    if (low.run >= 3)
        delLowEnd = tick;
    if (high.run >= 3 && !delSounding && tick - delLowEnd < 0.3 * kTicksPerSecond) {
        delSounding = true;
        chimes.push_back({Chime::DelErasable, tick});
    }
    if (high.quiet >= 5 && low.quiet >= 5)
        delSounding = false;
}

namespace {

double positionAt(const Axis &axis, double phase)
{
    const double period = axis.period();
    double u = std::fmod(phase, period);
    if (u < 0)
        u += period;
    return axis.lo + 100 * (u <= axis.steps ? u : period - u);
}

} // namespace

// The best phase on a coarse grid, then refined around it; each reading
// counts at most a few steps' worth, so one spoilt by a cue cannot pull
// the fit away.
std::optional<PhaseFit> fitPhase(const Axis &axis, const std::deque<Reading> &readings, double since,
                                 double atTick, bool across)
{
    std::vector<std::pair<double, double>> points; // ago, value
    for (const Reading &r : readings)
        if (r.tick >= since && r.tick <= atTick)
            points.push_back({atTick - r.tick, across ? r.left : r.top});
    if (points.size() < 8)
        return std::nullopt;
    constexpr double kClip = 300.0 * 300.0;
    const auto cost = [&](double phase) {
        double sum = 0;
        for (const auto &[ago, value] : points) {
            const double d = value - positionAt(axis, phase - ago);
            sum += std::min(d * d, kClip);
        }
        return sum;
    };
    double best = 0, bestCost = 1e300;
    for (double p = 0; p < axis.period(); p += 0.5)
        if (const double c = cost(p); c < bestCost)
            best = p, bestCost = c;
    const double coarse = best;
    for (double p = coarse - 0.5; p <= coarse + 0.5; p += 0.05)
        if (const double c = cost(p); c < bestCost)
            best = p, bestCost = c;
    best = std::fmod(best + axis.period(), axis.period());
    return PhaseFit{best, std::sqrt(bestCost / points.size()), static_cast<int>(points.size())};
}

} // namespace ear
