// cue_feed_qt_pull: the cue player with a QAudioSink that pulls its sound.
// The sink, with a buffer of CUE_FEED_BUFFER_MS (40), reads from the mixer
// whenever it wants more; the player only starts cues.
//
//   cue_feed_qt_pull --parent PID COLLISION.WAV ERASE.WAV DEFLECT.WAV [--volume PERCENT]

#include "bench/cue_feeds/feed_start.h"
#include "bench/cue_feeds/game_link.h"
#include "bench/cue_feeds/mixer_feed.h"
#include "bench/cue_feeds/qt_output.h"
#include "bench/cue_feeds/sink_watch.h"

#include <QCoreApplication>
#include <QSocketNotifier>

namespace {

using namespace std::chrono_literals;

class PullFeed : public QObject {
public:
    PullFeed(sound::CueMixer &mixer, std::chrono::milliseconds buffer)
        : mixer(mixer), feed(mixer), sink(feeds::outputDevice(), feeds::mixFormat())
    {
        feeds::setBuffer(sink, buffer);
        QObject::connect(&game, &QSocketNotifier::activated, this, [this] { feeds::takeRequests(this->mixer); });
    }

    void start()
    {
        sink.start(&feed);
        if (sink.error() != QAudio::NoError)
            feeds::soundLost(feeds::errorText(sink.error()));
        feeds::noteSink("qt_pull", sink);
    }

private:
    sound::CueMixer &mixer;
    feeds::MixerFeed feed;
    QAudioSink sink;
    QSocketNotifier game{feeds::kGameSocket, QSocketNotifier::Read};
    feeds::SinkWatch watch{sink, [this] { return feed.taken(); }};
};

} // namespace

int main(int argc, char **argv)
{
    sound::CueMixer mixer;
    feeds::startFromGame(argc, argv, mixer);
    QCoreApplication application(argc, argv);
    PullFeed feed(mixer, feeds::envMs("CUE_FEED_BUFFER_MS", 40ms));
    feed.start();
    feeds::endNow(QCoreApplication::exec());
}
