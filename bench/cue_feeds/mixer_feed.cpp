#include "bench/cue_feeds/mixer_feed.h"

#include <limits>

namespace feeds {

MixerFeed::MixerFeed(sound::CueMixer &mixer, QObject *parent)
    : QIODevice(parent), mixer(mixer)
{
    // Unbuffered: a buffered device reads ahead of what the sink asked for,
    // and a cue would wait behind it.
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 MixerFeed::bytesAvailable() const
{
    // Endless: silence when no cue sounds.
    return std::numeric_limits<qint32>::max() + QIODevice::bytesAvailable();
}

qint64 MixerFeed::readData(char *data, qint64 maxSize)
{
    const qint64 got = mixer.read(data, maxSize);
    if (got > 0)
        takenBytes.fetch_add(got, std::memory_order_relaxed);
    return got;
}

} // namespace feeds
