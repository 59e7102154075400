// pomuru-cues: the game's sound, in a process of its own.
//
// The game starts it when the examination window loads and talks to it over
// a socket on standard input (see cue_wire.h). Whatever the sound server
// does (stalls, goes away, comes back, stops playing the stream), only this
// process waits on it: the game never does. When the sound is lost, or the
// stream stops being played, this process says so and ends; the game starts
// a new one once the server is back.
//
// Its sound stream plays only while a cue sounds, and the server drives it
// (pulse_cue_output.h); between cues, and in menus, boxes and pauses, it
// is corked, the player sleeps, waking once a second to say it lives, and
// the server's sink rests (and suspends, unless a level is in play).
//
//   pomuru-cues --parent PID COLLISION.WAV ERASE.WAV DEFLECT.WAV [--volume PERCENT]
//
// An empty file argument leaves that cue silent. POMURU_CUE_BUFFER_MS and
// POMURU_CUE_REQUEST_MS set the stream's buffer and request size, to
// measure others than the chosen ones.

#include "sound/cue_mixer.h"
#include "sound/cue_pcm.h"
#include "sound/cue_player_words.h"
#include "sound/cue_wire.h"
#include "sound/pulse_cue_output.h"
#include "sound/stream_watch.h"

#include <QString>

#include <pulse/mainloop.h>
#include <pulse/rtclock.h>

#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kGameSocket = STDIN_FILENO;
// While a stream is open the player looks this often whether it still
// plays; otherwise it wakes only for the heartbeat. The heartbeat comes
// once a second: the game calls a player stuck after three quiet seconds.
constexpr auto kWatchEvery = 200ms;
constexpr auto kHeartbeatEvery = 1s;

void tellGame(sound::wire::Status status, const std::string &text)
{
    const std::string line = char(status) + text;
    ::send(kGameSocket, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// Ends at once: nothing here needs saving. The server closes the stream
// when the socket to it closes.
[[noreturn]] void endNow(int status)
{
    std::fflush(stderr);
    ::_exit(status);
}

// The language the game speaks, which it hands this process.
sound::CueLanguage language = sound::CueLanguage::Japanese;

[[noreturn]] void soundLost(sound::CueLoss loss, const std::string &detail = {})
{
    tellGame(sound::wire::Status::Lost, sound::cueLossLine(loss, detail, language));
    endNow(sound::wire::kExitSoundLost);
}

std::chrono::milliseconds fromEnvironment(const char *name, std::chrono::milliseconds fallback)
{
    const char *text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    const long ms = std::strtol(text, nullptr, 10);
    return ms >= 2 && ms <= 1000 ? std::chrono::milliseconds(ms) : fallback;
}

class CuePlayerProcess {
public:
    CuePlayerProcess(pa_mainloop_api *api, sound::PulseCueOutput::Buffer buffer)
        : api(api),
          output(api, mixer, buffer,
                 {[] { tellGame(sound::wire::Status::Ready, "the sound server answers"); },
                  [](sound::CueLoss loss, const std::string &detail) { soundLost(loss, detail); },
                  [this] { lookSoon(); }})
    {
    }

    sound::CueMixer &cueMixer() { return mixer; }

    void start()
    {
        gameSays = api->io_new(api, kGameSocket, static_cast<pa_io_event_flags_t>(PA_IO_EVENT_INPUT | PA_IO_EVENT_HANGUP | PA_IO_EVENT_ERROR),
                               &CuePlayerProcess::gameSaid, this);
        output.connect();
        lastHeartbeat = Clock::now();
        tick = pa_context_rttime_new(output.pulseContext(), pa_rtclock_now() + usec(kHeartbeatEvery),
                                     &CuePlayerProcess::ticked, this);
    }

private:
    static pa_usec_t usec(std::chrono::microseconds span) { return static_cast<pa_usec_t>(span.count()); }

    static void gameSaid(pa_mainloop_api *, pa_io_event *, int, pa_io_event_flags_t, void *self)
    {
        static_cast<CuePlayerProcess *>(self)->readRequests();
    }

    static void ticked(pa_mainloop_api *, pa_time_event *, const struct timeval *, void *self)
    {
        static_cast<CuePlayerProcess *>(self)->look();
    }

    void readRequests()
    {
        for (std::optional<sound::wire::Decoded> message;; message.reset()) {
            const sound::wire::Received received = sound::wire::receive(kGameSocket, message);
            if (received == sound::wire::Received::Closed)
                endNow(0); // the game is unloading
            if (received == sound::wire::Received::Nothing)
                break;
            if (!message)
                continue;
            switch (message->kind) {
            case sound::wire::Kind::Cue:
                if (message->number < 0 || message->number >= int(sound::CueMixer::kVoices))
                    break;
                if (Clock::now() - message->sentAt > sound::CueMixer::kMaxLag)
                    break; // it waited behind a stall: too late to be heard
                mixer.start(std::size_t(message->number), message->sentAt,
                            std::exchange(cuePans[std::size_t(message->number)], std::nullopt));
                output.cueStarted();
                break;
            case sound::wire::Kind::Pan:
                if (message->number >= 0 && message->number < int(sound::CueMixer::kVoices))
                    cuePans[std::size_t(message->number)] =
                        sound::ballPan(std::size_t(std::clamp(message->top(), 0, int(sound::kEarBalls) - 1)), message->left());
                break;
            case sound::wire::Kind::Ball:
                if (message->number < 0 || message->number >= int(sound::kEarBalls))
                    break;
                mixer.moveBall(std::size_t(message->number), {message->left(), message->top()});
                output.cueStarted();
                break;
            case sound::wire::Kind::Quiet:
                if (message->number >= 0 && message->number < int(sound::kEarBalls))
                    mixer.quietBall(std::size_t(message->number));
                break;
            case sound::wire::Kind::Chime:
                if (message->number < 0 || message->number >= int(sound::kChimes.size()))
                    break;
                if (Clock::now() - message->sentAt > sound::CueMixer::kMaxLag)
                    break;
                mixer.startChime(sound::kChimes[std::size_t(message->number)], message->sentAt);
                output.cueStarted();
                break;
            case sound::wire::Kind::Stream:
                output.setHeld(message->number != 0);
                break;
            case sound::wire::Kind::Volume:
                mixer.setVolume(message->number);
                break;
            }
        }
        lookSoon();
    }

    // A stream opened since the last look is watched from the next one.
    void lookSoon()
    {
        if (tick && output.streaming() && !watching) {
            watching = true;
            pa_context_rttime_restart(output.pulseContext(), tick, pa_rtclock_now() + usec(kWatchEvery));
        }
    }

    // The player is alive as long as its loop turns: should a call into
    // the sound library get stuck, the heartbeat stops and the game ends
    // this process and starts another. Whether sound comes out is the
    // stream's: one that has stopped taking sound (the server paused,
    // corked, moved or failed it, or its sink went away) is given up, and
    // the game starts a fresh player with a fresh stream.
    void look()
    {
        const Clock::time_point now = Clock::now();
        if (now - lastHeartbeat >= kHeartbeatEvery - kWatchEvery / 2) {
            lastHeartbeat = now;
            tellGame(sound::wire::Status::Alive, {});
        }
        output.letGoIfDone(now);
        watching = output.streaming();
        if (watching) {
            if (output.streamOpenedAt() != watchedStream) {
                watchedStream = output.streamOpenedAt();
                streamWatch.restart();
            }
            switch (streamWatch.look(now, output.taken(), 0)) {
            case sound::StreamWatch::Verdict::Starting:
                // Not started in time: given up (the game starts a fresh player).
                if (now - watchedStream > output.startsWithin())
                    soundLost(sound::CueLoss::StreamNotStarted);
                break;
            case sound::StreamWatch::Verdict::Playing:
                break;
            case sound::StreamWatch::Verdict::Stopped:
                soundLost(sound::CueLoss::StreamStopped);
            }
        }
        const auto next = watching ? kWatchEvery : std::chrono::duration_cast<std::chrono::milliseconds>(
                                                       kHeartbeatEvery - (now - lastHeartbeat));
        pa_context_rttime_restart(output.pulseContext(), tick,
                                  pa_rtclock_now() + usec(std::max<std::chrono::microseconds>(next, 1ms)));
    }

    pa_mainloop_api *api;
    sound::CueMixer mixer;
    sound::PulseCueOutput output;
    sound::StreamWatch streamWatch;
    // Where the next play of each cue happens, when the game said.
    std::array<std::optional<double>, sound::CueMixer::kVoices> cuePans{};
    pa_io_event *gameSays = nullptr;
    pa_time_event *tick = nullptr;
    bool watching = false;
    Clock::time_point watchedStream{};
    Clock::time_point lastHeartbeat{};
};

} // namespace

int main(int argc, char **argv)
{
    language = sound::cueLanguageFromEnvironment();
    // Ends with the game, however the game ends.
    const bool volumeGiven = argc == 8 && std::string(argv[6]) == "--volume";
    if ((argc != 6 && !volumeGiven) || std::string(argv[1]) != "--parent") {
        std::fprintf(stderr, "%s\n", sound::notRunByHandLine(language).c_str());
        return 2;
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (std::to_string(::getppid()) != argv[2])
        return 0;
    std::signal(SIGPIPE, SIG_IGN);

    pa_mainloop *loop = pa_mainloop_new();
    if (!loop)
        soundLost(sound::CueLoss::LibraryCannotStart);
    const sound::PulseCueOutput::Buffer buffer{
        fromEnvironment("POMURU_CUE_BUFFER_MS", sound::PulseCueOutput::Buffer{}.target),
        fromEnvironment("POMURU_CUE_REQUEST_MS", sound::PulseCueOutput::Buffer{}.request)};
    CuePlayerProcess player(pa_mainloop_get_api(loop), buffer);
    for (std::size_t i = 0; i < sound::CueMixer::kVoices; ++i) {
        const QString path = QString::fromLocal8Bit(argv[3 + i]);
        if (path.isEmpty())
            continue;
        // The game checked the file already; one that broke since stays silent.
        if (auto pcm = sound::decodeCueFile(path))
            player.cueMixer().setCue(i, std::move(*pcm));
    }
    if (volumeGiven)
        player.cueMixer().setVolume(std::atoi(argv[7]));
    player.start();
    int status = 0;
    pa_mainloop_run(loop, &status);
    endNow(status);
}
