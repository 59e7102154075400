/*
 * Turns one wave file into the 16-bit stereo frames the mixer copies. The file passes the
 * playability check first, and the layout found there drives the rest: where to seek, how much to
 * read, how to step through the samples. The whole data block is held in memory, then resampled
 * frame by frame.
 */
#include "sound/cue_pcm.h"

#include "sound/wav_check.h"

#include <QFile>
#include <QtEndian>

#include <cmath>

namespace sound {

namespace {

// One channel's sample as a signed 16-bit value.
std::int16_t sampleAt(const QByteArray &data, std::int64_t index, int bits)
{
    // Byte 0 becomes -32768, 128 becomes 0 and 255 becomes 32512, so the result always fits 16
    // bits.
    if (bits == 8) // unsigned, centred on 128
        return static_cast<std::int16_t>((static_cast<int>(static_cast<unsigned char>(data.at(static_cast<qsizetype>(index)))) - 128) * 256);
    return qFromLittleEndian<qint16>(data.constData() + 2 * index);
}

} // namespace

std::optional<CuePcm> decodeCueFile(const QString &path, QString *why)
{
    const WavCheck check = checkWavFile(path);
    if (!check.playable) {
        if (why)
            *why = check.reason;
        return std::nullopt;
    }
    const WavLayout &layout = check.layout;
    QFile file;
    if (const QString problem = openCueFile(file, path); !problem.isEmpty()) {
        if (why)
            *why = problem;
        return std::nullopt;
    }
    if (!file.seek(layout.dataOffset)) {
        if (why)
            *why = QStringLiteral("cannot be read: %1").arg(file.errorString());
        return std::nullopt;
    }
    const QByteArray data = file.read(layout.dataBytes);
    // The layout came from an earlier look at the file. The loop below indexes by that layout, so
    // a short or failed read must stop here or it would run past the data.
    if (data.size() != layout.dataBytes) {
        if (why)
            *why = QStringLiteral("changed while it was read");
        return std::nullopt;
    }

    const int bytesPerSample = layout.bits / 8;
    // Whole frames only: the division drops a partial frame at the end.
    const std::int64_t inFrames = layout.dataBytes / (bytesPerSample * layout.channels);
    auto channel = [&](std::int64_t frame, int c) -> double {
        // A mono file sounds the same on both sides.
        const int from = layout.channels == 1 ? 0 : c;
        return sampleAt(data, frame * layout.channels + from, layout.bits);
    };

    // Linear interpolation between neighbouring frames is plenty for
    // short effects; at the mix rate itself it copies the samples.
    const double step = static_cast<double>(layout.sampleRate) / kMixRate;
    // At 22050 Hz the step is 0.5, so 100 frames in give 200 out; output frame 1 lies at 0.5,
    // halfway between input frames 0 and 1.
    const auto outFrames = static_cast<std::int64_t>(std::ceil(static_cast<double>(inFrames) / step));
    CuePcm pcm;
    pcm.samples.resize(static_cast<std::size_t>(outFrames * kMixChannels));
    for (std::int64_t out = 0; out < outFrames; ++out) {
        const double at = static_cast<double>(out) * step;
        const auto before = std::min(static_cast<std::int64_t>(at), inFrames - 1);
        // Past the last input frame there is no neighbour, so that frame is blended with itself
        // and held.
        const auto after = std::min(before + 1, inFrames - 1);
        const double weight = at - static_cast<double>(before);
        for (int c = 0; c < kMixChannels; ++c) {
            const double value = channel(before, c) * (1.0 - weight) + channel(after, c) * weight;
            pcm.samples[static_cast<std::size_t>(out * kMixChannels + c)] =
                static_cast<std::int16_t>(std::lround(value));
        }
    }
    return pcm;
}

} // namespace sound
