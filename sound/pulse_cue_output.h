#pragma once
// The cue player's way to the sound server: one PulseAudio context (the
// protocol PulseAudio and PipeWire's pipewire-pulse both serve) and a
// playback stream only while one is wanted.
//
// The server drives the stream: it asks for sound when its buffer runs
// low, and is given exactly that much, mixed at that moment. So the player
// wakes only when the server asks.
//
// The stream plays only while a cue sounds: it is corked once the last
// cue's tail has been heard, with what it had queued (silence) thrown
// away, and uncorked with the next cue at the head of its buffer, so that
// cue is heard as soon as the server starts it again. A corked stream
// asks for nothing and the server counts its sink idle: PipeWire stops
// driving its graph, and nothing wakes between cues. Opening a fresh
// stream each time would cost PipeWire a new node and its links.
//
// While a level is in play (held) the stream stays made, and a moment of
// silence is played whenever no cue has sounded for a few seconds: a
// desktop suspends a sink left idle for five, and the next cue would then
// wait for its device (a Bluetooth headset takes a second) to wake.

#include "sound/cue_mixer.h"
#include "sound/cue_player_words.h"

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
        std::function<void(CueLoss, const std::string &)> lost; // no sound any more; the server's reason
        std::function<void()> starting;                // a stream to watch
    };

    PulseCueOutput(pa_mainloop_api *api, CueMixer &mixer, Buffer buffer, Events events);
    ~PulseCueOutput();
    PulseCueOutput(const PulseCueOutput &) = delete;
    PulseCueOutput &operator=(const PulseCueOutput &) = delete;

    // Starts connecting to the server; `ready` or `lost` follows.
    void connect();

    // Whether a level is in play: the stream is made ready (corked) and its
    // sink kept awake, or not.
    void setHeld(bool held);
    // A cue has just been started in the mixer: it needs a stream.
    void cueStarted();

    // A stream is open, not corked (or wanted uncorked before it was
    // ready), and should be taking sound.
    bool streaming() const { return stream != nullptr && (!corked || startWhenReady); }
    // When the stream was last opened, uncorked or put to the proof.
    Clock::time_point streamOpenedAt() const { return openedAt; }
    // How long it may take the server from then to start taking sound: a
    // stream that has not by then is given up.
    std::chrono::milliseconds startsWithin() const;
    // The bytes the stream has taken.
    std::int64_t taken() const { return takenBytes; }

    // Corks a stream whose last sound has been heard, or, in play, plays a
    // moment of silence when the sink has been idle a while; the player
    // calls it now and then (and the feed each time it is asked).
    void letGoIfDone(Clock::time_point now);

    pa_context *pulseContext() const { return context; }

private:
    static void contextChanged(pa_context *c, void *self);
    static void streamChanged(pa_stream *s, void *self);
    static void streamWants(pa_stream *s, std::size_t bytes, void *self);
    static void streamMoved(pa_stream *s, void *self);
    static void streamSuspended(pa_stream *s, void *self);

    void wantSound();
    void putToTheProof();
    void openStream();
    void uncork();
    void cork();
    void closeStream();
    void feed(std::size_t bytes);

    CueMixer &mixer;
    Buffer buffer;
    Events events;
    pa_context *context = nullptr;
    bool contextReady = false;
    pa_stream *stream = nullptr;
    bool corked = false;
    bool startWhenReady = false; // sound was wanted before the stream was ready
    bool held = false;
    Clock::time_point openedAt{};
    std::int64_t takenBytes = 0;
    // What it had taken when it was uncorked (with what was written then):
    // it has started once the server takes more, and is not corked before.
    std::int64_t takenAtStart = 0;
    // Moved or suspended from outside while a level is in play: it must
    // show soon that it still plays.
    bool onProof = false;
    // When the mixer last gave the stream sound, or a moment of silence
    // was asked for.
    Clock::time_point lastSound{};
};

} // namespace sound
