// cue_feed_qt_push: the cue player as pomuru-cues feeds its sound today. A
// QAudioSink with a buffer of CUE_FEED_BUFFER_MS (40), written to, cue or
// silence alike, whenever it has room: at every tick of a precise timer of
// CUE_FEED_PERIOD_MS (10), and at once when a cue is asked for.
//
//   cue_feed_qt_push --parent PID COLLISION.WAV ERASE.WAV DEFLECT.WAV [--volume PERCENT]

#include "bench/cue_feeds/feed_start.h"
#include "bench/cue_feeds/game_link.h"
#include "bench/cue_feeds/qt_output.h"
#include "bench/cue_feeds/sink_watch.h"
#include "sound/cue_pcm.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

namespace {

using namespace std::chrono_literals;

class PushFeed : public QObject {
public:
    PushFeed(sound::CueMixer &mixer, std::chrono::milliseconds buffer, std::chrono::milliseconds period)
        : mixer(mixer), sink(feeds::outputDevice(), feeds::mixFormat())
    {
        feeds::setBuffer(sink, buffer);
        QObject::connect(&game, &QSocketNotifier::activated, this, [this] {
            if (feeds::takeRequests(this->mixer) > 0)
                topUp();
        });
        topUpTimer.setTimerType(Qt::PreciseTimer);
        topUpTimer.setInterval(period);
        QObject::connect(&topUpTimer, &QTimer::timeout, this, [this] { topUp(); });
    }

    void start()
    {
        output = sink.start();
        if (!output || sink.error() != QAudio::NoError)
            feeds::soundLost(feeds::errorText(sink.error()));
        topUp();
        topUpTimer.start();
        feeds::noteSink("qt_push", sink);
    }

private:
    void topUp()
    {
        qint64 room = sink.bytesFree();
        room -= room % sound::kMixFrameBytes;
        if (room <= 0)
            return;
        chunk.resize(room);
        mixer.read(chunk.data(), room);
        const qint64 written = output->write(chunk.constData(), room);
        if (written > 0)
            taken += written;
    }

    sound::CueMixer &mixer;
    QAudioSink sink;
    QSocketNotifier game{feeds::kGameSocket, QSocketNotifier::Read};
    QTimer topUpTimer;
    QIODevice *output = nullptr; // the sink's
    QByteArray chunk;
    std::int64_t taken = 0;
    feeds::SinkWatch watch{sink, [this] { return taken; }};
};

} // namespace

int main(int argc, char **argv)
{
    sound::CueMixer mixer;
    feeds::startFromGame(argc, argv, mixer);
    QCoreApplication application(argc, argv);
    PushFeed feed(mixer, feeds::envMs("CUE_FEED_BUFFER_MS", 40ms), feeds::envMs("CUE_FEED_PERIOD_MS", 10ms));
    feed.start();
    feeds::endNow(QCoreApplication::exec());
}
