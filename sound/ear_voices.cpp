#include "sound/ear_voices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {

namespace {

constexpr double kTopmost = -60;     // a ball's Top at the top of its range
constexpr double kTopRange = 4100;   // .. and at the bottom, 4040
constexpr double kLowest = 220.0;    // Hz at the top
constexpr double kBall2Interval = 1.5;

// The balls' ranges across: ball 1 from -100, ball 2 from -20 (its Left is
// always 80 more than a multiple of 100).
constexpr std::array<double, kEarBalls> kLeftmost{-100, -20};
constexpr std::array<double, kEarBalls> kAcross{4400, 4300};

// The chimes: louder than the tones, under the cues' peaks.
constexpr double kChimeLevel = 0.3;
constexpr double kChimeAttackSeconds = 0.002;
constexpr double kChimeReleaseSeconds = 0.010;

// A coefficient of a one-pole glide of time constant `seconds`.
double glideStep(double seconds)
{
    return 1.0 - std::exp(-1.0 / (seconds * kMixRate));
}

struct Bell {
    double hz = 0;
    double seconds = 0;
};

std::array<Bell, 2> bellsOf(Chime chime)
{
    switch (chime) {
    case Chime::PkFull: return {{{2637.0, 0.150}, {}}};
    case Chime::DelErasable: return {{{2093.0, 0.100}, {3136.0, 0.100}}};
    }
    return {};
}

} // namespace

double ballFrequency(std::size_t ball, int top)
{
    const double f = kLowest * std::pow(4.0, (top - kTopmost) / kTopRange);
    return ball == 1 ? f * kBall2Interval : f;
}

double ballPan(std::size_t ball, int left)
{
    const std::size_t i = std::min(ball, kEarBalls - 1);
    return std::clamp((left - kLeftmost[i]) / kAcross[i], 0.0, 1.0);
}

PanGains equalPowerPan(double pan)
{
    const double angle = std::clamp(pan, 0.0, 1.0) * std::numbers::pi / 2;
    return {std::cos(angle), std::sin(angle)};
}

PanGains cuePan(double pan)
{
    const PanGains power = equalPowerPan(pan);
    const double louder = std::max(power.left, power.right);
    return {power.left / louder, power.right / louder};
}

void BallTone::moveTo(BallPlace place)
{
    targetFrequency = ballFrequency(ball, place.top);
    targetGains = equalPowerPan(ballPan(ball, place.left));
    framesSinceTold = 0;
    if (!sounding() || !placed) {
        // Comes in where it is, not gliding from where it last was.
        frequency = targetFrequency;
        gains = targetGains;
        placed = true;
    }
    wanted = true;
}

void BallTone::fadeOut()
{
    wanted = false;
}

void BallTone::addTo(int *mix, std::int64_t frames)
{
    if (!sounding())
        return;
    static const double glide = glideStep(kGlideSeconds);
    static const double fadeIn = 1.0 / (kFadeInSeconds * kMixRate);
    static const double fadeOut = 1.0 / (kFadeOutSeconds * kMixRate);
    static const auto silentAfter = static_cast<std::int64_t>(kSilentAfterSeconds * kMixRate);
    const double tremoloStep = kTremoloHz / kMixRate;
    const bool tremolo = ball == 1;
    for (std::int64_t i = 0; i < frames; ++i) {
        if (wanted && ++framesSinceTold > silentAfter)
            wanted = false;
        envelope = wanted ? std::min(1.0, envelope + fadeIn) : std::max(0.0, envelope - fadeOut);
        if (envelope <= 0.0 && !wanted) {
            placed = false;
            return;
        }
        frequency += (targetFrequency - frequency) * glide;
        gains.left += (targetGains.left - gains.left) * glide;
        gains.right += (targetGains.right - gains.right) * glide;
        phase += frequency / kMixRate;
        phase -= std::floor(phase);
        double level = kLevel * 32767.0 * envelope;
        if (tremolo) {
            tremoloPhase += tremoloStep;
            tremoloPhase -= std::floor(tremoloPhase);
            level *= 1.0 - kTremoloDepth * 0.5 * (1.0 - std::cos(2 * std::numbers::pi * tremoloPhase));
        }
        const double sample = level * std::sin(2 * std::numbers::pi * phase);
        mix[2 * i] += static_cast<int>(std::lround(sample * gains.left));
        mix[2 * i + 1] += static_cast<int>(std::lround(sample * gains.right));
    }
}

std::array<double, 2> chimeFrequencies(Chime chime)
{
    const auto bells = bellsOf(chime);
    return {bells[0].hz, bells[1].hz};
}

CuePcm makeChime(Chime chime)
{
    CuePcm pcm;
    for (const Bell &bell : bellsOf(chime)) {
        if (bell.hz <= 0)
            continue;
        const auto frames = static_cast<std::int64_t>(bell.seconds * kMixRate);
        // Down by 40 dB at its end, so it ends where it is no longer heard.
        const double decay = bell.seconds / std::log(100.0);
        for (std::int64_t i = 0; i < frames; ++i) {
            const double t = double(i) / kMixRate;
            const double attack = std::min(1.0, t / kChimeAttackSeconds);
            // The last of it fades to nothing: a bell cut off clicks.
            const double release = std::min(1.0, (bell.seconds - t) / kChimeReleaseSeconds);
            const double envelope = attack * release * std::exp(-t / decay);
            const double value = kChimeLevel * 32767.0 * envelope * std::sin(2 * std::numbers::pi * bell.hz * t);
            const auto sample = static_cast<std::int16_t>(std::lround(value));
            pcm.samples.push_back(sample);
            pcm.samples.push_back(sample);
        }
    }
    return pcm;
}

} // namespace sound
