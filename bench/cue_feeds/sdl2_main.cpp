// cue_feed_sdl2: the cue player with SDL2's audio callback. SDL's audio
// thread calls for CUE_FEED_BUFFER_MS (40) of sound at a time and the
// callback mixes it there and then; this thread only starts cues (the
// mixer holds its own lock against the audio thread) and keeps the
// heartbeat. SDL_AUDIODRIVER (pulseaudio, pipewire) chooses how SDL
// reaches the server.
//
//   cue_feed_sdl2 --parent PID COLLISION.WAV ERASE.WAV DEFLECT.WAV [--volume PERCENT]

#include "bench/cue_feeds/feed_start.h"
#include "bench/cue_feeds/game_link.h"
#include "sound/cue_pcm.h"

#include <SDL.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <string>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kHeartbeatEvery = 1s;
constexpr auto kFirstLookEvery = 10ms;

class SdlOutput {
public:
    SdlOutput(sound::CueMixer &mixer, std::chrono::milliseconds buffer)
        : mixer(mixer)
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            feeds::soundLost(std::string("no audio: ") + SDL_GetError());
        SDL_AudioSpec wanted{};
        wanted.freq = sound::kMixRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = sound::kMixChannels;
        wanted.samples = static_cast<Uint16>(sound::kMixRate * buffer.count() / 1000);
        wanted.callback = &SdlOutput::fill;
        wanted.userdata = this;
        SDL_AudioSpec given{};
        // No change allowed: SDL converts to whatever the server takes, and
        // the callback is asked for the frames asked for here.
        device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &given, 0);
        if (device == 0)
            feeds::soundLost(std::string("the audio device cannot be opened: ") + SDL_GetError());
        const char *driver = SDL_GetCurrentAudioDriver();
        feeds::note(std::string("sdl2: driver ") + (driver ? driver : "unknown") + ", " +
                    std::to_string(given.samples) + " frames a callback (" +
                    std::to_string(given.samples * 1000 / given.freq) + " ms) at " + std::to_string(given.freq) +
                    " Hz");
        SDL_PauseAudioDevice(device, 0);
    }

    ~SdlOutput()
    {
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    SdlOutput(const SdlOutput &) = delete;
    SdlOutput &operator=(const SdlOutput &) = delete;

    bool playing() const { return callbacks.load(std::memory_order_relaxed) > 0; }
    bool stopped() const { return SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED; }

private:
    // On SDL's audio thread.
    static void SDLCALL fill(void *self, Uint8 *stream, int length)
    {
        auto &output = *static_cast<SdlOutput *>(self);
        output.mixer.read(reinterpret_cast<char *>(stream), length);
        output.callbacks.fetch_add(1, std::memory_order_relaxed);
    }

    sound::CueMixer &mixer;
    SDL_AudioDeviceID device = 0;
    std::atomic<long long> callbacks{0};
};

} // namespace

int main(int argc, char **argv)
{
    sound::CueMixer mixer;
    feeds::startFromGame(argc, argv, mixer);
    SdlOutput output(mixer, feeds::envMs("CUE_FEED_BUFFER_MS", 40ms));

    bool toldReady = false;
    Clock::time_point nextBeat = Clock::now() + kHeartbeatEvery;
    for (;;) {
        // Until the stream plays, a look every few milliseconds for its
        // first callback; then only the heartbeat wakes this thread.
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextBeat - Clock::now()) + 1ms;
        if (!toldReady)
            wait = std::min<std::chrono::milliseconds>(wait, kFirstLookEvery);
        pollfd game{feeds::kGameSocket, POLLIN, 0};
        if (::poll(&game, 1, static_cast<int>(std::max<long long>(0, wait.count()))) > 0)
            feeds::takeRequests(mixer);
        if (!toldReady && output.playing()) {
            toldReady = true;
            feeds::tellGame(sound::wire::Status::Ready, "sound stream running");
        }
        if (Clock::now() < nextBeat)
            continue;
        nextBeat += kHeartbeatEvery;
        if (output.stopped())
            feeds::soundLost("the sound stream stopped playing");
        feeds::tellGame(sound::wire::Status::Alive);
    }
}
