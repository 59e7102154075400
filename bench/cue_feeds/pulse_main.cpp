// cue_feed_pulse: the cue player on the PulseAudio client library's own
// main loop (see pulse_feed.h). The server keeps CUE_FEED_BUFFER_MS (40)
// queued and asks for CUE_FEED_MINREQ_MS (half the buffer) at a time.
//
//   cue_feed_pulse --parent PID COLLISION.WAV ERASE.WAV DEFLECT.WAV [--volume PERCENT]

#include "bench/cue_feeds/feed_start.h"
#include "bench/cue_feeds/pulse_feed.h"

int main(int argc, char **argv)
{
    using namespace std::chrono_literals;
    sound::CueMixer mixer;
    feeds::startFromGame(argc, argv, mixer);
    feeds::PulseFeed feed(mixer, {feeds::envMs("CUE_FEED_BUFFER_MS", 40ms), feeds::envMs("CUE_FEED_MINREQ_MS", 0ms)});
    feed.run();
}
