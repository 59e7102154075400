#pragma once
// What the game and its cue player process say to each other over their
// socket pair (SOCK_SEQPACKET: one message per send, never merged).
//
// game -> player: a cue to play now, stamped with the steady clock (both
//                 processes read the same CLOCK_MONOTONIC), so the player
//                 can drop a request that waited too long.
// player -> game: one status byte and a line of text.

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>

namespace sound::wire {

inline constexpr std::size_t kRequestBytes = 1 + sizeof(std::int64_t);
using Request = std::array<char, kRequestBytes>;

inline Request encodeRequest(int cue, std::chrono::steady_clock::time_point sentAt)
{
    Request bytes{};
    bytes[0] = static_cast<char>(cue);
    const std::int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(sentAt.time_since_epoch()).count();
    std::memcpy(bytes.data() + 1, &ns, sizeof ns);
    return bytes;
}

struct DecodedRequest {
    int cue;
    std::chrono::steady_clock::time_point sentAt;
};

inline std::optional<DecodedRequest> decodeRequest(const char *bytes, std::size_t size)
{
    if (size != kRequestBytes)
        return std::nullopt;
    std::int64_t ns = 0;
    std::memcpy(&ns, bytes + 1, sizeof ns);
    return DecodedRequest{bytes[0], std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns))};
}

enum class Status : char {
    Ready = 'R', // the sound stream runs: cues are heard from now on
    Alive = 'A', // said every second: the player is not stuck
    Lost = 'L',  // no sound: the player ends itself after saying why
};

// The player's exit status when it ends because the sound went away.
inline constexpr int kExitSoundLost = 3;

} // namespace sound::wire
