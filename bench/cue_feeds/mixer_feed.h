#pragma once
// The mixer as a sink pulls it: every read mixes what is asked for, on the
// spot, and is counted, so the watch sees the stream taking sound.

#include "sound/cue_mixer.h"

#include <QIODevice>

#include <atomic>
#include <cstdint>

namespace feeds {

class MixerFeed : public QIODevice {
public:
    // Open for reading from the start; `mixer` outlives the feed.
    explicit MixerFeed(sound::CueMixer &mixer, QObject *parent = nullptr);

    std::int64_t taken() const { return takenBytes.load(std::memory_order_relaxed); }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    sound::CueMixer &mixer;
    std::atomic<std::int64_t> takenBytes{0};
};

} // namespace feeds
