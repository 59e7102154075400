/*
 * Plays the mixer through PulseAudio's asynchronous API, on one main loop in one thread. The
 * constructor starts connecting and registers the game's socket and a timer; run() then lets
 * callbacks do the work. A ready context opens the stream, the stream's requests pull samples from
 * the mixer, and input on the socket starts cues on that same mixer. The callbacks never overlap,
 * so they share the mixer and the counters without a lock. Losing the context or the stream ends
 * the process through soundLost().
 */
#include "bench/cue_feeds/pulse_feed.h"

#include "bench/cue_feeds/feed_start.h"
#include "bench/cue_feeds/game_link.h"
#include "sound/cue_pcm.h"

#include <pulse/error.h>
#include <pulse/timeval.h>

#include <cstdio>
#include <string>

namespace feeds {

namespace {

constexpr pa_usec_t kHeartbeatEvery = PA_USEC_PER_SEC;

pa_sample_spec mixSampleFormat()
{
    return {PA_SAMPLE_S16LE, sound::kMixRate, sound::kMixChannels};
}

std::string ms(std::uint32_t bytes)
{
    const pa_sample_spec format = mixSampleFormat();
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", double(pa_bytes_to_usec(bytes, &format)) / 1000);
    return text;
}

} // namespace

PulseFeed::PulseFeed(sound::CueMixer &mixer, Buffer buffer)
    : mixer(mixer), buffer(buffer), loop(pa_mainloop_new())
{
    if (!loop)
        soundLost("no sound main loop");
    api = pa_mainloop_get_api(loop.get());
    context.reset(pa_context_new(api, "pomuru-cues"));
    if (!context)
        soundLost("no sound context");
    // Set before connecting, so that no change of state goes by unseen.
    pa_context_set_state_callback(context.get(), &PulseFeed::onContext, this);
    // NOAUTOSPAWN: with no server running the connection fails instead of starting one.
    if (pa_context_connect(context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        soundLost(pa_strerror(pa_context_errno(context.get())));

    // Hang-up and error are watched too; onGame() ignores which one came, since the recv() in
    // takeRequests() tells them apart.
    api->io_new(api, kGameSocket, pa_io_event_flags_t(PA_IO_EVENT_INPUT | PA_IO_EVENT_HANGUP | PA_IO_EVENT_ERROR),
                &PulseFeed::onGame, this);
    timeval first{};
    api->time_new(api, pa_timeval_add(pa_gettimeofday(&first), kHeartbeatEvery), &PulseFeed::onHeartbeat, this);
}

void PulseFeed::run()
{
    int status = 0;
    pa_mainloop_run(loop.get(), &status);
    // The loop returns only on an error or a request to quit, so run() never returns to its
    // caller.
    soundLost("the sound main loop ended");
}

void PulseFeed::onContext(pa_context *context, void *self)
{
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        static_cast<PulseFeed *>(self)->openStream();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        // soundLost() does not return, so this case cannot fall through.
        soundLost(std::string("the sound server went away: ") + pa_strerror(pa_context_errno(context)));
    default:
        break;
    }
}

void PulseFeed::openStream()
{
    const pa_sample_spec format = mixSampleFormat();
    stream.reset(pa_stream_new(context.get(), "cues", &format, nullptr));
    if (!stream)
        soundLost(pa_strerror(pa_context_errno(context.get())));
    pa_stream_set_state_callback(stream.get(), &PulseFeed::onStream, this);
    pa_stream_set_write_callback(stream.get(), &PulseFeed::onWrite, this);
    pa_stream_set_underflow_callback(stream.get(), &PulseFeed::onUnderflow, this);

    const auto bytes = [&format](std::chrono::milliseconds d) {
        return static_cast<std::uint32_t>(pa_usec_to_bytes(pa_usec_t(d.count()) * PA_USEC_PER_MSEC, &format));
    };
    pa_buffer_attr attr{};
    // For these fields -1 leaves the choice to the server.
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = bytes(buffer.target);
    // Without a request size, half the target is used: a 20 ms target is then refilled in steps of
    // about 10 ms.
    attr.minreq = buffer.request.count() > 0 ? bytes(buffer.request) : attr.tlength / 2;
    attr.prebuf = 0; // never waits to be filled before it plays, nor after running dry
    attr.fragsize = std::uint32_t(-1);
    note("pulse: asked tlength " + ms(attr.tlength) + ", minreq " + ms(attr.minreq) + ", prebuf 0");
    // ADJUST_LATENCY makes tlength cover the whole latency, the device's buffer included, so the
    // server may grant other sizes than those asked; noteGranted() records them.
    if (pa_stream_connect_playback(stream.get(), nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0)
        soundLost(pa_strerror(pa_context_errno(context.get())));
}

void PulseFeed::onStream(pa_stream *stream, void *self)
{
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        static_cast<PulseFeed *>(self)->noteGranted();
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        soundLost(std::string("the sound stream failed: ") +
                  pa_strerror(pa_context_errno(pa_stream_get_context(stream))));
    default:
        break;
    }
}

void PulseFeed::noteGranted()
{
    if (const pa_buffer_attr *given = pa_stream_get_buffer_attr(stream.get()))
        note("pulse: given tlength " + ms(given->tlength) + ", minreq " + ms(given->minreq) + ", prebuf " +
             ms(given->prebuf) + ", maxlength " + ms(given->maxlength));
}

void PulseFeed::onWrite(pa_stream *stream, std::size_t bytes, void *self)
{
    auto &feed = *static_cast<PulseFeed *>(self);
    // One request may take several rounds, because begin_write can offer less room than asked for.
    // A remainder smaller than a frame is left unwritten.
    while (bytes >= std::size_t(sound::kMixFrameBytes)) {
        void *data = nullptr;
        std::size_t size = bytes;
        if (pa_stream_begin_write(stream, &data, &size) < 0 || !data)
            soundLost(pa_strerror(pa_context_errno(pa_stream_get_context(stream))));
        // Only whole frames are mixed, or the channels would slip: with 4-byte frames, room for
        // 1026 bytes takes 1024.
        size -= size % sound::kMixFrameBytes;
        feed.mixer.read(static_cast<char *>(data), qint64(size));
        if (pa_stream_write(stream, data, size, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            soundLost(pa_strerror(pa_context_errno(pa_stream_get_context(stream))));
        bytes -= size;
    }
    // Ready is sent once, after the first request has been served, so the game does not hear it
    // from a stream that merely connected.
    if (!feed.toldReady) {
        feed.toldReady = true;
        tellGame(sound::wire::Status::Ready, "sound stream running");
    }
}

void PulseFeed::onUnderflow(pa_stream *, void *self)
{
    ++static_cast<PulseFeed *>(self)->underflows;
}

void PulseFeed::onGame(pa_mainloop_api *, pa_io_event *, int, pa_io_event_flags_t, void *self)
{
    // Cues started here are heard from the next onWrite() on; samples already written to the
    // stream stay as they are.
    takeRequests(static_cast<PulseFeed *>(self)->mixer);
}

void PulseFeed::onHeartbeat(pa_mainloop_api *api, pa_time_event *event, const struct timeval *, void *self)
{
    auto &feed = *static_cast<PulseFeed *>(self);
    tellGame(sound::wire::Status::Alive);
    // Underflows are counted as they happen but noted here, at most one line per beat: three
    // within a second give one note with the running total.
    if (feed.underflows != feed.underflowsNoted) {
        feed.underflowsNoted = feed.underflows;
        note("pulse: ran dry " + std::to_string(feed.underflows) + " time(s) so far");
    }
    timeval next{};
    // A time event fires once, so each beat must arm the next; it is set from now, so a late beat
    // moves the following ones back.
    api->time_restart(event, pa_timeval_add(pa_gettimeofday(&next), kHeartbeatEvery));
}

} // namespace feeds
