/*
 * Carries the mixer's sound to a PulseAudio server through one context and at most one playback
 * stream. The mainloop drives it by callbacks: a ready context opens the stream if a level is held
 * or a cue sounds, and the stream's write requests then pull mixed sound through feed(). setHeld()
 * and cueStarted() may come before the context is ready, as the wish is found again at that point.
 * Nothing corks the stream until letGoIfDone() is called. Failures to connect, open or write are
 * passed on as the `lost` event, with no retry here.
 */
#include "sound/pulse_cue_output.h"

#include "sound/cue_pcm.h"

#include <pulse/error.h>
#include <pulse/proplist.h>

#include <memory>

namespace sound {

namespace {

using namespace std::chrono_literals;

// After the last cue, the stream is kept this much longer than the sound
// queued at the server, so that the cue's tail is heard to its end.
constexpr auto kTailMargin = 100ms;

struct ProplistFree {
    void operator()(pa_proplist *p) const { pa_proplist_free(p); }
};
using Proplist = std::unique_ptr<pa_proplist, ProplistFree>;

// Rounds down to whole frames, so the buffer sizes asked of the server never split one.
std::uint32_t bytesFor(std::chrono::milliseconds span, const pa_sample_spec &format)
{
    return static_cast<std::uint32_t>(
        pa_usec_to_bytes(static_cast<pa_usec_t>(std::chrono::microseconds(span).count()), &format));
}

} // namespace

// The mixer is kept by reference and must outlive this object. Both events must be set, since they
// are called without a test.
PulseCueOutput::PulseCueOutput(pa_mainloop_api *api, CueMixer &mixer, Buffer buffer, Events events)
    : mixer(mixer), buffer(buffer), events(std::move(events))
{
    Proplist props(pa_proplist_new());
    pa_proplist_sets(props.get(), PA_PROP_APPLICATION_NAME, "ポムル");
    pa_proplist_sets(props.get(), PA_PROP_APPLICATION_ID, "pomuru");
    pa_proplist_sets(props.get(), PA_PROP_APPLICATION_ICON_NAME, "pomuru");
    context = pa_context_new_with_proplist(api, "ポムル", props.get());
}

PulseCueOutput::~PulseCueOutput()
{
    // The stream goes first, as it lives on the context.
    closeStream();
    if (context) {
        // Disconnecting moves the context to its terminated state; with the callback still set,
        // that would report `lost` from inside the destructor.
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
    }
}

void PulseCueOutput::connect()
{
    if (!context) {
        events.lost("the sound library cannot start");
        return;
    }
    pa_context_set_state_callback(context, &PulseCueOutput::contextChanged, this);
    // Never starts a server of its own: with none running the game is silent.
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        events.lost(std::string("no sound server: ") + pa_strerror(pa_context_errno(context)));
}

// Letting go only clears the flag, so a cue still sounding keeps its stream until letGoIfDone()
// finds it finished.
void PulseCueOutput::setHeld(bool wanted)
{
    held = wanted;
    if (held)
        openStream();
}

void PulseCueOutput::cueStarted()
{
    // Counts as sound already, or letGoIfDone() could go by an old time before the stream is first
    // fed.
    lastSound = Clock::now();
    openStream(); // heard a little late when none was held
}

void PulseCueOutput::letGoIfDone(Clock::time_point now)
{
    // With the default 40 ms target, the stream is corked no sooner than 140 ms after feed() last
    // found the mixer sounding.
    if (streaming() && !held && !mixer.sounding() && now - lastSound >= buffer.target + kTailMargin) {
        // Set without waiting for the server, so that streaming() is false at once and the next
        // openStream() knows to uncork.
        corked = true;
        pa_operation *op = pa_stream_cork(stream, 1, nullptr, nullptr);
        if (op)
            pa_operation_unref(op); // nothing waits for the answer
    }
}

void PulseCueOutput::contextChanged(pa_context *c, void *self)
{
    auto *output = static_cast<PulseCueOutput *>(self);
    switch (pa_context_get_state(c)) {
    case PA_CONTEXT_READY:
        output->contextReady = true;
        output->events.ready();
        // Makes up for an openStream() that returned early because the context was not ready.
        if (output->held || output->mixer.sounding())
            output->openStream();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        output->contextReady = false;
        output->events.lost(std::string("the sound server went away: ") + pa_strerror(pa_context_errno(c)));
        break;
    default:
        break;
    }
}

void PulseCueOutput::streamChanged(pa_stream *s, void *self)
{
    auto *output = static_cast<PulseCueOutput *>(self);
    if (pa_stream_get_state(s) == PA_STREAM_FAILED)
        output->events.lost(std::string("the sound stream failed: ")
                            + pa_strerror(pa_context_errno(output->context)));
}

void PulseCueOutput::streamWants(pa_stream *, std::size_t bytes, void *self)
{
    static_cast<PulseCueOutput *>(self)->feed(bytes);
}

void PulseCueOutput::openStream()
{
    // Uncorking renews openedAt but leaves takenBytes running on, because it is still the same
    // stream.
    if (stream && corked) {
        corked = false;
        openedAt = Clock::now();
        pa_operation *op = pa_stream_cork(stream, 0, nullptr, nullptr);
        if (op)
            pa_operation_unref(op);
        return;
    }
    if (stream || !contextReady)
        return;
    const pa_sample_spec format{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(kMixRate),
                              static_cast<std::uint8_t>(kMixChannels)};
    Proplist props(pa_proplist_new());
    pa_proplist_sets(props.get(), PA_PROP_MEDIA_ROLE, "game");
    stream = pa_stream_new_with_proplist(context, "ポムルの効果音", &format, nullptr, props.get());
    if (!stream) {
        events.lost(std::string("cannot make a sound stream: ") + pa_strerror(pa_context_errno(context)));
        return;
    }
    pa_stream_set_state_callback(stream, &PulseCueOutput::streamChanged, this);
    pa_stream_set_write_callback(stream, &PulseCueOutput::streamWants, this);
    pa_buffer_attr attr{};
    // The value -1 leaves a field to the server's default; fragsize matters to recording streams
    // only.
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = bytesFor(buffer.target, format);
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = bytesFor(buffer.request, format);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    openedAt = Clock::now();
    takenBytes = 0;
    // The sink is the server's default, or PULSE_SINK's.
    if (pa_stream_connect_playback(stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0)
        events.lost(std::string("cannot open a sound stream: ") + pa_strerror(pa_context_errno(context)));
}

void PulseCueOutput::closeStream()
{
    if (!stream)
        return;
    // Cleared before the disconnect, so that no late state change or write request reaches this
    // object.
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    stream = nullptr;
    corked = false;
}

void PulseCueOutput::feed(std::size_t bytes)
{
    // Asked before the mixer is read: the read below may use up the cue's last samples, and that
    // tail still has to count as sound.
    if (mixer.sounding())
        lastSound = Clock::now();
    while (stream && bytes >= static_cast<std::size_t>(kMixFrameBytes)) {
        void *data = nullptr;
        // Goes in as the size wanted and comes back as the size the library's buffer offers, which
        // may be less; the loop then asks again for the rest.
        std::size_t size = bytes;
        if (pa_stream_begin_write(stream, &data, &size) < 0 || !data) {
            events.lost(std::string("the sound stream takes no sound: ") + pa_strerror(pa_context_errno(context)));
            return;
        }
        size = std::min(size, bytes);
        // Only whole frames are written, or the channels and sample bytes would slip out of step.
        size -= size % static_cast<std::size_t>(kMixFrameBytes);
        if (size == 0) {
            // Gives back the buffer begun above, as nothing will be written into it.
            pa_stream_cancel_write(stream);
            return;
        }
        mixer.read(static_cast<char *>(data), static_cast<qint64>(size));
        if (pa_stream_write(stream, data, size, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            events.lost(std::string("the sound stream takes no sound: ") + pa_strerror(pa_context_errno(context)));
            return;
        }
        takenBytes += static_cast<std::int64_t>(size);
        bytes -= size;
    }
}

} // namespace sound
