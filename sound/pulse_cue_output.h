#pragma once
// The cue player's way to the sound server: one PulseAudio context (the
// protocol PulseAudio and PipeWire's pipewire-pulse both serve) and a
// playback stream only while one is wanted.
//
// The server drives the stream: it asks for sound when its buffer runs
// low, and is given exactly that much, mixed at that moment, silence
// between cues. So the player wakes only when the server asks, and with
// no stream held the server's sink can suspend.
//
// A stream is wanted while a level is in play (held), and for as long as
// a cue sounds; one no longer wanted is corked once the last cue's tail
// has been heard, and uncorked when it is wanted again. A corked stream
// asks for nothing, and the server counts its sink idle: PulseAudio
// suspends it, PipeWire stops driving it. Opening a fresh stream each time
// would cost PipeWire a new node and its links, and a cue asked for the
// moment play goes on would come late.

#include "sound/cue_mixer.h"

#include <pulse/context.h>
#include <pulse/mainloop-api.h>
#include <pulse/stream.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace sound {

class PulseCueOutput {
public:
    using Clock = std::chrono::steady_clock;

    struct Buffer {
        // What the server keeps queued ahead of what is heard: a cue is
        // heard about this long after it is asked for (measured: p95 33 ms
        // on PulseAudio, 38 ms on PipeWire, against the 45 ms from which
        // a sound is noticed to lag its picture).
        std::chrono::milliseconds target{40};
        // How much it asks for at a time: each request wakes the player.
        // Half the target or more sets PulseAudio 16 spinning at a sixth of
        // a core (thousands of wake-ups a second). The sink runs at half of
        // what the target leaves beyond two requests: 11 ms here, which
        // PipeWire (at 48 kHz) rounds to a 10.7 ms cycle; with 10 ms
        // requests it was exactly 10 ms, rounded down to 5.3 ms, and
        // PipeWire woke twice as often (262 times a second, against 139).
        std::chrono::milliseconds request{9};
    };

    struct Events {
        std::function<void()> ready;                   // the server answers
        std::function<void(const std::string &)> lost; // no sound any more
    };

    PulseCueOutput(pa_mainloop_api *api, CueMixer &mixer, Buffer buffer, Events events);
    ~PulseCueOutput();
    PulseCueOutput(const PulseCueOutput &) = delete;
    PulseCueOutput &operator=(const PulseCueOutput &) = delete;

    // Starts connecting to the server; `ready` or `lost` follows.
    void connect();

    // Whether a level is in play: a stream is held from now on, or let go
    // once no cue sounds.
    void setHeld(bool held);
    // A cue has just been started in the mixer: it needs a stream.
    void cueStarted();

    // A stream is open, not corked, and should be taking sound.
    bool streaming() const { return stream != nullptr && !corked; }
    // When the stream was last opened or uncorked.
    Clock::time_point streamOpenedAt() const { return openedAt; }
    // The bytes the stream has taken.
    std::int64_t taken() const { return takenBytes; }

    // Corks a stream no longer wanted whose last sound has been heard; the
    // player calls it now and then.
    void letGoIfDone(Clock::time_point now);

    pa_context *pulseContext() const { return context; }

private:
    static void contextChanged(pa_context *c, void *self);
    static void streamChanged(pa_stream *s, void *self);
    static void streamWants(pa_stream *s, std::size_t bytes, void *self);

    void openStream();
    void closeStream();
    void feed(std::size_t bytes);

    CueMixer &mixer;
    Buffer buffer;
    Events events;
    pa_context *context = nullptr;
    bool contextReady = false;
    pa_stream *stream = nullptr;
    bool corked = false;
    bool held = false;
    Clock::time_point openedAt{};
    std::int64_t takenBytes = 0;
    // When the mixer was last found sounding while the stream was fed.
    Clock::time_point lastSound{};
};

} // namespace sound
