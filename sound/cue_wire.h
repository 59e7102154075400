#pragma once
// What the game and its cue player say to each other over their socket
// pair (SOCK_SEQPACKET: one message per send, never merged).
//
// game -> player, each message kMessageBytes long, a kind and a number:
//   Cue     a cue to play now (0, 1, 2: collision, erase, direction
//           change), stamped with the steady clock (both processes read the
//           same CLOCK_MONOTONIC), so the player can drop a request that
//           waited too long;
//   Stream  whether a level is in play (1) or not (0): while one is, the
//           player keeps its sound stream ready and the server's sink
//           awake between cues; otherwise the sink may suspend;
//   Volume  the cues' volume in percent of their own level, from now on.
// player -> game: one status byte and a line of text.

#include <sys/socket.h>
#include <sys/types.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

namespace sound::wire {

enum class Kind : char {
    Cue = 'C',
    Stream = 'S',
    Volume = 'V',
};

inline constexpr std::size_t kMessageBytes = 2 + sizeof(std::int64_t);
using Message = std::array<char, kMessageBytes>;

struct Decoded {
    Kind kind;
    int number;                                  // the cue, 0/1, or the percent
    std::chrono::steady_clock::time_point sentAt; // for a cue
};

inline Message encode(Kind kind, int number, std::chrono::steady_clock::time_point sentAt = {})
{
    Message bytes{};
    bytes[0] = static_cast<char>(kind);
    bytes[1] = static_cast<char>(number);
    const std::int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(sentAt.time_since_epoch()).count();
    std::memcpy(bytes.data() + 2, &ns, sizeof ns);
    return bytes;
}

inline Message encodeCue(int cue, std::chrono::steady_clock::time_point sentAt)
{
    return encode(Kind::Cue, cue, sentAt);
}

// Anything of another length or kind is no message of ours.
inline std::optional<Decoded> decode(const char *bytes, std::size_t size)
{
    if (size != kMessageBytes)
        return std::nullopt;
    const auto kind = static_cast<Kind>(bytes[0]);
    if (kind != Kind::Cue && kind != Kind::Stream && kind != Kind::Volume)
        return std::nullopt;
    std::int64_t ns = 0;
    std::memcpy(&ns, bytes + 2, sizeof ns);
    // The number travels as one byte: a percent up to 100 fits it signed.
    return Decoded{kind, static_cast<signed char>(bytes[1]),
                   std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns))};
}

// What one look at either end of the socket found.
enum class Received {
    Message, // one message
    Nothing, // none waiting now
    Closed,  // the other side has closed its end (the game unloading, the player ended), or the socket failed
};

// Takes one message off `socket` into `bytes` without waiting; `size` is
// its length (a longer one is cut to `bytes`).
inline Received receiveBytes(int socket, std::span<char> bytes, std::size_t &size)
{
    for (;;) {
        const ssize_t got = ::recv(socket, bytes.data(), bytes.size(), MSG_DONTWAIT);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return Received::Nothing;
        if (got <= 0)
            return Received::Closed;
        size = static_cast<std::size_t>(got);
        return Received::Message;
    }
}

// The player's look at its end: `decoded` is the message when it is one of
// ours, empty otherwise.
inline Received receive(int socket, std::optional<Decoded> &decoded)
{
    std::array<char, 64> bytes;
    std::size_t size = 0;
    const Received received = receiveBytes(socket, bytes, size);
    if (received == Received::Message)
        decoded = decode(bytes.data(), size);
    return received;
}

enum class Status : char {
    Ready = 'R', // the sound stream runs: cues are heard from now on
    Alive = 'A', // said every second: the player is not stuck
    Lost = 'L',  // no sound: the player ends itself after saying why
};

// The player's exit status when it ends because the sound went away.
inline constexpr int kExitSoundLost = 3;

} // namespace sound::wire
