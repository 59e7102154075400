/*
 * Carries cues from the game's socket to the mixer, and status messages back. takeRequests drains
 * the socket until nothing waits, so one wake-up may start several cues; a closed socket ends the
 * process from inside it.
 */
#include "bench/cue_feeds/game_link.h"

#include <sys/socket.h>

#include <cstdio>
#include <string>

namespace feeds {

void tellGame(sound::wire::Status status, std::string_view text)
{
    // The first byte is the status, the rest the text.
    std::string line(1, static_cast<char>(status));
    line += text;
    ::send(kGameSocket, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

void endNow(int status)
{
    std::fflush(stderr);
    ::_exit(status);
}

void soundLost(std::string_view why)
{
    tellGame(sound::wire::Status::Lost, why);
    endNow(sound::wire::kExitSoundLost);
}

int takeRequests(sound::CueMixer &mixer)
{
    int started = 0;
    // The reset runs on continue too, so no round sees the previous message.
    for (std::optional<sound::wire::Decoded> message;; message.reset()) {
        const sound::wire::Received received = sound::wire::receive(kGameSocket, message);
        if (received == sound::wire::Received::Closed)
            endNow(0); // the game is unloading
        if (received == sound::wire::Received::Nothing)
            return started;
        // An empty message was received but not decoded; the range check keeps the number a valid
        // voice index before the cast to size_t.
        if (!message || message->kind != sound::wire::Kind::Cue || message->number < 0 ||
            message->number >= int(sound::CueMixer::kVoices))
            continue;
        if (sound::CueMixer::Clock::now() - message->sentAt > sound::CueMixer::kMaxLag)
            continue; // it waited behind a stall: too late to be heard
        mixer.start(std::size_t(message->number), message->sentAt);
        ++started;
    }
}

} // namespace feeds
