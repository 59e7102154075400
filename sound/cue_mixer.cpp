#include "sound/cue_mixer.h"

#include <algorithm>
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

} // namespace

CueMixer::CueMixer(QObject *parent)
    : QIODevice(parent)
{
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

void CueMixer::start(std::size_t voice, Clock::time_point askedAt)
{
    const std::lock_guard guard(lock);
    Voice &v = voices.at(voice);
    if (v.pcm.frames() == 0)
        return;
    v.nextFrame = 0;
    v.startedAt = askedAt;
}

bool CueMixer::sounding() const
{
    const std::lock_guard guard(lock);
    return std::any_of(voices.begin(), voices.end(), [](const Voice &v) { return v.nextFrame >= 0; });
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
    for (Voice &v : voices) {
        if (v.nextFrame < 0)
            continue;
        // Where the voice should be by now; far behind means the output
        // could not take samples for a while.
        const auto due = v.startedAt + std::chrono::microseconds(v.nextFrame * 1000000 / kMixRate);
        if (now - due > kMaxLag) {
            v.nextFrame = -1;
            ++droppedPlays;
            continue;
        }
        const qint64 n = std::min<qint64>(frames, v.pcm.frames() - v.nextFrame);
        const std::int16_t *in = v.pcm.samples.data() + v.nextFrame * kMixChannels;
        for (qint64 i = 0; i < n * kMixChannels; ++i)
            mixBuffer[static_cast<std::size_t>(i)] += in[i];
        v.nextFrame += n;
        if (v.nextFrame >= v.pcm.frames())
            v.nextFrame = -1;
    }
    auto *out = reinterpret_cast<std::int16_t *>(data);
    for (std::size_t i = 0; i < mixBuffer.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(mixBuffer[i] * volumePercent / 100, -32768, 32767));
    return bytes;
}

void CueMixer::setVolume(int percent)
{
    const std::lock_guard guard(lock);
    volumePercent = std::clamp(percent, 0, 100);
}

} // namespace sound
