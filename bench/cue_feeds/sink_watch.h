#pragma once
// The Qt feeds' watch on their QAudioSink, as pomuru-cues keeps it: every
// 200 ms a look whether the stream still plays (Ready the first time it
// does, Lost once it stops or fails), and the heartbeat to the game every
// fifth look.

#include "sound/stream_watch.h"

#include <QAudioSink>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace feeds {

class SinkWatch : public QObject {
public:
    // `taken` says how many bytes the stream has taken from the feed.
    SinkWatch(QAudioSink &sink, std::function<std::int64_t()> taken);

private:
    void look();

    QAudioSink &sink;
    std::function<std::int64_t()> taken;
    sound::StreamWatch streamWatch;
    QTimer timer;
    int looks = 0;
    bool toldReady = false;
};

// What a QAudioSink's error means to a player.
const char *errorText(QAudio::Error error);

} // namespace feeds
