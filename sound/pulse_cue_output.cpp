#include "sound/pulse_cue_output.h"

#include "sound/cue_pcm.h"

#include <pulse/error.h>
#include <pulse/proplist.h>

#include <memory>

namespace sound {

namespace {

using namespace std::chrono_literals;

// After the last sound given to the stream, it is corked once the server
// has played what it had queued and this much more: corking takes back
// what the sink has not played yet, and the sink runs up to its own
// latency (about 11 ms here) behind the stream's buffer.
constexpr auto kTailMargin = 60ms;
// In play, a sink idle this long is given a moment of silence: desktops
// suspend a sink idle for 5 s (WirePlumber's and PulseAudio's default).
constexpr auto kKeepSinkAwake = 3s;
// A stream uncorked must start within this; a sink woken from suspension
// can take a second or two (a Bluetooth headset).
constexpr auto kStartsWithin = 3s;
// A stream moved, or its sink suspended, while it should be ready for the
// next cue must show within this that it still plays: otherwise the next
// cue would be lost, and a fresh player is started in time for it.
constexpr auto kStartsOnProofWithin = 750ms;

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
        events.lost(CueLoss::LibraryCannotStart, {});
        return;
    }
    pa_context_set_state_callback(context, &PulseCueOutput::contextChanged, this);
    // Never starts a server of its own: with none running the game is silent.
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        events.lost(CueLoss::NoServer, pa_strerror(pa_context_errno(context)));
}

void PulseCueOutput::setHeld(bool wanted)
{
    held = wanted;
    if (!held)
        return;
    // A level is armed, or play goes on: a moment of silence wakes a sink
    // suspended during the rest, in the time the level-start box gives,
    // so the level's first cue does not wait for it. A sink still awake
    // is left as it is: silence queued now would hold back a cue asked for
    // the moment play goes on.
    if (!stream || pa_stream_is_suspended(stream) != 0)
        wantSound();
    else
        lastSound = Clock::now();
}

void PulseCueOutput::cueStarted()
{
    wantSound();
}

void PulseCueOutput::wantSound()
{
    lastSound = Clock::now();
    if (!stream)
        openStream();
    if (stream && corked)
        uncork();
}

std::chrono::milliseconds PulseCueOutput::startsWithin() const
{
    return onProof ? kStartsOnProofWithin : kStartsWithin;
}

void PulseCueOutput::putToTheProof()
{
    onProof = true;
    lastSound = Clock::now();
    if (stream && corked) {
        uncork();
    } else if (stream) {
        openedAt = lastSound;
        takenAtStart = takenBytes;
        events.starting();
    }
}

void PulseCueOutput::letGoIfDone(Clock::time_point now)
{
    const bool started = takenBytes > takenAtStart;
    if (streaming() && started && !mixer.sounding() && now - lastSound >= buffer.target + kTailMargin)
        cork();
    else if (held && stream && corked && now - lastSound >= kKeepSinkAwake)
        wantSound();
}

void PulseCueOutput::contextChanged(pa_context *c, void *self)
{
    auto *output = static_cast<PulseCueOutput *>(self);
    switch (pa_context_get_state(c)) {
    case PA_CONTEXT_READY:
        output->contextReady = true;
        output->events.ready();
        if (output->held || output->mixer.sounding())
            output->wantSound();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        output->contextReady = false;
        output->events.lost(CueLoss::ServerWentAway, pa_strerror(pa_context_errno(c)));
        break;
    default:
        break;
    }
}

void PulseCueOutput::streamChanged(pa_stream *s, void *self)
{
    auto *output = static_cast<PulseCueOutput *>(self);
    const pa_stream_state_t state = pa_stream_get_state(s);
    // Asked for sound while it was being made: it starts now.
    if (state == PA_STREAM_READY && output->corked && output->startWhenReady)
        output->uncork();
    if (state == PA_STREAM_FAILED)
        output->events.lost(CueLoss::StreamFailed, pa_strerror(pa_context_errno(output->context)));
}

void PulseCueOutput::streamWants(pa_stream *, std::size_t bytes, void *self)
{
    static_cast<PulseCueOutput *>(self)->feed(bytes);
}

void PulseCueOutput::streamMoved(pa_stream *, void *self)
{
    // Wherever it went, it is heard there, or given up before the next cue.
    static_cast<PulseCueOutput *>(self)->putToTheProof();
}

void PulseCueOutput::streamSuspended(pa_stream *s, void *self)
{
    // In play the player keeps the sink awake: suspended anyway, it may
    // have been stopped from outside.
    auto *output = static_cast<PulseCueOutput *>(self);
    if (pa_stream_is_suspended(s) == 1 && output->held)
        output->putToTheProof();
}

void PulseCueOutput::openStream()
{
    if (stream || !contextReady)
        return;
    const pa_sample_spec format{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(kMixRate),
                              static_cast<std::uint8_t>(kMixChannels)};
    Proplist props(pa_proplist_new());
    pa_proplist_sets(props.get(), PA_PROP_MEDIA_ROLE, "game");
    stream = pa_stream_new_with_proplist(context, "ポムルの効果音", &format, nullptr, props.get());
    if (!stream) {
        events.lost(CueLoss::CannotMakeStream, pa_strerror(pa_context_errno(context)));
        return;
    }
    pa_stream_set_state_callback(stream, &PulseCueOutput::streamChanged, this);
    pa_stream_set_write_callback(stream, &PulseCueOutput::streamWants, this);
    pa_stream_set_moved_callback(stream, &PulseCueOutput::streamMoved, this);
    pa_stream_set_suspended_callback(stream, &PulseCueOutput::streamSuspended, this);
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = bytesFor(buffer.target, format);
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = bytesFor(buffer.request, format);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    openedAt = Clock::now();
    takenBytes = 0;
    takenAtStart = 0;
    onProof = false;
    // Made corked: it starts with the sound that is wanted once it is ready.
    corked = true;
    // The sink is the server's default, or PULSE_SINK's.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
    if (pa_stream_connect_playback(stream, nullptr, &attr, flags, nullptr, nullptr) < 0)
        events.lost(CueLoss::CannotOpenStream, pa_strerror(pa_context_errno(context)));
    events.starting();
}

void PulseCueOutput::uncork()
{
    startWhenReady = pa_stream_get_state(stream) != PA_STREAM_READY;
    if (startWhenReady)
        return;
    corked = false;
    openedAt = Clock::now();
    // The queue was emptied when it was corked: what is written now is
    // heard first, and starts the stream.
    const std::size_t room = pa_stream_writable_size(stream);
    if (room != static_cast<std::size_t>(-1))
        feed(room);
    takenAtStart = takenBytes;
    if (pa_operation *op = pa_stream_cork(stream, 0, nullptr, nullptr))
        pa_operation_unref(op); // nothing waits for the answer
    events.starting();
}

void PulseCueOutput::cork()
{
    corked = true;
    onProof = false;
    if (pa_operation *op = pa_stream_cork(stream, 1, nullptr, nullptr))
        pa_operation_unref(op);
    // What is queued is only silence now; it would be heard before the
    // next cue.
    if (pa_operation *op = pa_stream_flush(stream, nullptr, nullptr))
        pa_operation_unref(op);
}

void PulseCueOutput::closeStream()
{
    if (!stream)
        return;
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_set_moved_callback(stream, nullptr, nullptr);
    pa_stream_set_suspended_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    stream = nullptr;
    corked = false;
    startWhenReady = false;
}

void PulseCueOutput::feed(std::size_t bytes)
{
    if (corked)
        return; // asks again once uncorked
    const Clock::time_point now = Clock::now();
    if (mixer.sounding())
        lastSound = now;
    while (stream && bytes >= static_cast<std::size_t>(kMixFrameBytes)) {
        void *data = nullptr;
        std::size_t size = bytes;
        if (pa_stream_begin_write(stream, &data, &size) < 0 || !data) {
            events.lost(CueLoss::StreamTakesNoSound, pa_strerror(pa_context_errno(context)));
            return;
        }
        size = std::min(size, bytes);
        size -= size % static_cast<std::size_t>(kMixFrameBytes);
        if (size == 0) {
            pa_stream_cancel_write(stream);
            return;
        }
        mixer.read(static_cast<char *>(data), static_cast<qint64>(size));
        if (pa_stream_write(stream, data, size, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            events.lost(CueLoss::StreamTakesNoSound, pa_strerror(pa_context_errno(context)));
            return;
        }
        takenBytes += static_cast<std::int64_t>(size);
        bytes -= size;
    }
    letGoIfDone(now);
}

} // namespace sound
