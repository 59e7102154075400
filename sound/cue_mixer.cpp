#include "sound/cue_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace sound {

namespace {

// Below this a sample is dither or a decay far under anything a speaker
// gives out over a room (-78 dB of full scale).
constexpr int kInaudible = 4;

// A cue ends with its last sound a listener can hear: the files trail off
// in long runs of dither, and the stream rests only once a cue has ended.
void dropSilentTail(CuePcm &pcm)
{
    auto last = pcm.samples.end();
    while (last != pcm.samples.begin() && std::abs(int(*(last - 1))) <= kInaudible)
        --last;
    const auto kept = (last - pcm.samples.begin() + kMixChannels - 1) / kMixChannels * kMixChannels;
    pcm.samples.resize(static_cast<std::size_t>(kept));
}

// Where the tones and chimes make a sum louder than this, it is bent
// softly towards full scale rather than clipped.
constexpr int kKnee = 24576;

int softLimit(int sample)
{
    const int size = std::abs(sample);
    if (size <= kKnee)
        return sample;
    constexpr double room = 32767 - kKnee;
    const double bent = kKnee + room * std::tanh((size - kKnee) / room);
    const int limited = std::min(32766, static_cast<int>(bent));
    return sample < 0 ? -limited : limited;
}

} // namespace

CueMixer::CueMixer(QObject *parent)
    : QIODevice(parent)
{
    for (const Chime chime : kChimes)
        chimes[static_cast<std::size_t>(chime)].pcm = makeChime(chime);
    // Unbuffered: a buffered device reads many frames ahead of what the
    // output asked for, and a cue would wait behind them.
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void CueMixer::setCue(std::size_t voice, CuePcm pcm)
{
    dropSilentTail(pcm);
    const std::lock_guard guard(lock);
    voices.at(voice) = Voice{std::move(pcm), -1, {}};
}

void CueMixer::start(std::size_t voice, Clock::time_point askedAt, std::optional<double> pan)
{
    const std::lock_guard guard(lock);
    Voice &v = voices.at(voice);
    if (v.pcm.frames() == 0)
        return;
    v.nextFrame = 0;
    v.startedAt = askedAt;
    v.pan = pan ? cuePan(*pan) : PanGains{};
}

void CueMixer::startChime(Chime chime, Clock::time_point askedAt)
{
    const std::lock_guard guard(lock);
    Voice &v = chimes.at(static_cast<std::size_t>(chime));
    v.nextFrame = 0;
    v.startedAt = askedAt;
}

void CueMixer::moveBall(std::size_t ball, BallPlace place)
{
    const std::lock_guard guard(lock);
    tones.at(ball).moveTo(place);
}

void CueMixer::quietBall(std::size_t ball)
{
    const std::lock_guard guard(lock);
    tones.at(ball).fadeOut();
}

bool CueMixer::sounding() const
{
    const std::lock_guard guard(lock);
    const auto playing = [](const Voice &v) { return v.nextFrame >= 0; };
    return std::any_of(voices.begin(), voices.end(), playing) || std::any_of(chimes.begin(), chimes.end(), playing)
           || std::any_of(tones.begin(), tones.end(), [](const BallTone &t) { return t.sounding(); });
}

int CueMixer::dropped() const
{
    const std::lock_guard guard(lock);
    return droppedPlays;
}

qint64 CueMixer::bytesAvailable() const
{
    // Endless: silence when no cue sounds.
    return std::numeric_limits<qint32>::max() + QIODevice::bytesAvailable();
}

qint64 CueMixer::readData(char *data, qint64 maxSize)
{
    const qint64 frames = maxSize / kMixFrameBytes;
    const qint64 bytes = frames * kMixFrameBytes;
    // Summed wide and clipped once, so the result does not depend on the
    // order of the voices.
    mixBuffer.assign(static_cast<std::size_t>(frames * kMixChannels), 0);

    const std::lock_guard guard(lock);
    const Clock::time_point now = clock();
    for (Voice &v : voices)
        mixVoice(v, frames, now);
    // Played by ear: the sum is bent under full scale rather than clipped.
    // Without, the cues are mixed exactly as they always were.
    bool byEar = false;
    for (Voice &v : chimes)
        byEar = mixVoice(v, frames, now) || byEar;
    for (BallTone &tone : tones) {
        byEar = byEar || tone.sounding();
        tone.addTo(mixBuffer.data(), frames);
    }
    auto *out = reinterpret_cast<std::int16_t *>(data);
    if (byEar)
        for (std::size_t i = 0; i < mixBuffer.size(); ++i)
            out[i] = static_cast<std::int16_t>(softLimit(mixBuffer[i] * volumePercent / 100));
    else
        for (std::size_t i = 0; i < mixBuffer.size(); ++i)
            out[i] = static_cast<std::int16_t>(std::clamp(mixBuffer[i] * volumePercent / 100, -32768, 32767));
    return bytes;
}

bool CueMixer::mixVoice(Voice &v, qint64 frames, Clock::time_point now)
{
    if (v.nextFrame < 0)
        return false;
    // Where the voice should be by now; far behind means the output
    // could not take samples for a while.
    const auto due = v.startedAt + std::chrono::microseconds(v.nextFrame * 1000000 / kMixRate);
    if (now - due > kMaxLag) {
        v.nextFrame = -1;
        ++droppedPlays;
        return false;
    }
    const qint64 n = std::min<qint64>(frames, v.pcm.frames() - v.nextFrame);
    const std::int16_t *in = v.pcm.samples.data() + v.nextFrame * kMixChannels;
    if (v.pan.left == 1.0 && v.pan.right == 1.0) {
        for (qint64 i = 0; i < n * kMixChannels; ++i)
            mixBuffer[static_cast<std::size_t>(i)] += in[i];
    } else {
        for (qint64 i = 0; i < n; ++i) {
            mixBuffer[static_cast<std::size_t>(2 * i)] += static_cast<int>(std::lround(in[2 * i] * v.pan.left));
            mixBuffer[static_cast<std::size_t>(2 * i + 1)] += static_cast<int>(std::lround(in[2 * i + 1] * v.pan.right));
        }
    }
    v.nextFrame += n;
    if (v.nextFrame >= v.pcm.frames())
        v.nextFrame = -1;
    return true;
}

void CueMixer::setVolume(int percent)
{
    const std::lock_guard guard(lock);
    volumePercent = std::clamp(percent, 0, 100);
}

} // namespace sound
