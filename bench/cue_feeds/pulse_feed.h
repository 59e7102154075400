#pragma once
// The cue player's stream on the PulseAudio client library's own main loop
// (one thread, no lock taken): the server asks for sound when its buffer
// for the stream runs low, and exactly that much is mixed and written; the
// game's socket and the heartbeat are events of the same loop.

#include "sound/cue_mixer.h"

#include <pulse/mainloop.h>
#include <pulse/context.h>
#include <pulse/stream.h>

#include <chrono>
#include <cstdint>
#include <memory>

namespace feeds {

class PulseFeed {
public:
    struct Buffer {
        std::chrono::milliseconds target; // the sound queued at the server (tlength)
        std::chrono::milliseconds request; // asked for at a time (minreq); 0: half the target
    };

    // Connects to the server; `mixer` outlives the feed.
    PulseFeed(sound::CueMixer &mixer, Buffer buffer);

    PulseFeed(const PulseFeed &) = delete;
    PulseFeed &operator=(const PulseFeed &) = delete;

    // Runs the loop; the feed ends the process, from its callbacks, when the
    // game goes or the sound is lost.
    [[noreturn]] void run();

private:
    template <auto release>
    struct Release {
        template <typename T>
        void operator()(T *p) const { release(p); }
    };

    static void onContext(pa_context *context, void *self);
    static void onStream(pa_stream *stream, void *self);
    static void onWrite(pa_stream *stream, std::size_t bytes, void *self);
    static void onUnderflow(pa_stream *stream, void *self);
    static void onGame(pa_mainloop_api *, pa_io_event *, int, pa_io_event_flags_t, void *self);
    static void onHeartbeat(pa_mainloop_api *api, pa_time_event *event, const struct timeval *, void *self);

    void openStream();
    void noteGranted();

    sound::CueMixer &mixer;
    Buffer buffer;
    std::unique_ptr<pa_mainloop, Release<pa_mainloop_free>> loop;
    pa_mainloop_api *api = nullptr; // the loop's
    std::unique_ptr<pa_context, Release<pa_context_unref>> context;
    std::unique_ptr<pa_stream, Release<pa_stream_unref>> stream;
    bool toldReady = false;
    int underflows = 0;
    int underflowsNoted = 0;
};

} // namespace feeds
