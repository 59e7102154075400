/*
 * Reports a sink's health to the game along two paths. A state change that carries an error is
 * reported at once, while a timer polls the stream's progress and sends the heartbeat. Both run as
 * signal handlers, so they need a running Qt event loop.
 */
#include "bench/cue_feeds/sink_watch.h"

#include "bench/cue_feeds/game_link.h"

namespace feeds {

namespace {

using namespace std::chrono_literals;

constexpr auto kLookEvery = 200ms;
// Five looks of 200 ms make one heartbeat a second.
constexpr int kLooksPerHeartbeat = 5;

} // namespace

SinkWatch::SinkWatch(QAudioSink &sink, std::function<std::int64_t()> taken)
    : sink(sink), taken(std::move(taken))
{
    // A stop without an error is passed over here; look() still judges the stream by its progress.
    QObject::connect(&sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && this->sink.error() != QAudio::NoError)
            soundLost(errorText(this->sink.error()));
    });
    QObject::connect(&timer, &QTimer::timeout, this, [this] { look(); });
    timer.start(kLookEvery);
}

void SinkWatch::look()
{
    // The count is raised first, so the first Alive goes out with the fifth look.
    if (++looks % kLooksPerHeartbeat == 0)
        tellGame(sound::wire::Status::Alive);
    switch (streamWatch.look(sound::StreamWatch::Clock::now(), taken(), sink.processedUSecs())) {
    case sound::StreamWatch::Verdict::Starting:
        break;
    case sound::StreamWatch::Verdict::Playing:
        // Playing can be the verdict on many looks; the flag keeps Ready to one message.
        if (!toldReady) {
            toldReady = true;
            tellGame(sound::wire::Status::Ready, "sound stream running");
        }
        break;
    case sound::StreamWatch::Verdict::Stopped:
        soundLost("the sound stream stopped playing");
    }
}

const char *errorText(QAudio::Error error)
{
    switch (error) {
    case QAudio::NoError: return "no error";
    case QAudio::OpenError: return "the audio device cannot be opened";
    case QAudio::IOError: return "the audio device stopped taking sound";
    case QAudio::UnderrunError: return "the sound ran dry";
    case QAudio::FatalError: return "the sound server went away";
    }
    return "unknown error";
}

} // namespace feeds
