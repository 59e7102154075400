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
// and, only while the player plays by ear (the setting), besides:
//   Ball    where a ball is (0, 1: ball 1, ball 2), its Left and Top in
//           twips (two int32 in the eight bytes), at each of its ticks:
//           its tone sounds there until the next one;
//   Quiet   a ball's tone fades out (its timer stopped);
//   Chime   a gauge's chime (0: P.K. full, 1: DEL erasable), stamped as a
//           cue is;
//   Pan     where the next Cue of that number happens: a Left in twips
//           and the ball (0, 1) whose tone it is placed as, packed as a
//           Ball message's Left and Top; a cue with none plays as its
//           file is.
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
    Ball = 'B',
    Quiet = 'Q',
    Chime = 'H',
    Pan = 'P',
};

inline constexpr std::size_t kMessageBytes = 2 + sizeof(std::int64_t);
using Message = std::array<char, kMessageBytes>;

struct Decoded {
    Kind kind;
    int number;                                  // the cue, 0/1, or the percent
    std::chrono::steady_clock::time_point sentAt; // for a cue or a chime
    std::int64_t payload = 0;                     // the same eight bytes, as sent

    // A Ball message's place; a Pan message's Left and, as its top, ball.
    int left() const { return static_cast<std::int32_t>(static_cast<std::uint64_t>(payload) & 0xffffffffu); }
    int top() const { return static_cast<std::int32_t>(static_cast<std::uint64_t>(payload) >> 32); }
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

inline Message encodePayload(Kind kind, int number, std::int64_t payload)
{
    return encode(kind, number, std::chrono::steady_clock::time_point(std::chrono::nanoseconds(payload)));
}

inline Message encodeBall(int ball, int left, int top)
{
    const std::uint64_t place = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(top)) << 32)
                                | static_cast<std::uint32_t>(left);
    return encodePayload(Kind::Ball, ball, static_cast<std::int64_t>(place));
}

inline Message encodePan(int cue, int ball, int left)
{
    Message bytes = encodeBall(cue, left, ball);
    bytes[0] = static_cast<char>(Kind::Pan);
    return bytes;
}

// Anything of another length or kind is no message of ours.
inline std::optional<Decoded> decode(const char *bytes, std::size_t size)
{
    if (size != kMessageBytes)
        return std::nullopt;
    const auto kind = static_cast<Kind>(bytes[0]);
    switch (kind) {
    case Kind::Cue:
    case Kind::Stream:
    case Kind::Volume:
    case Kind::Ball:
    case Kind::Quiet:
    case Kind::Chime:
    case Kind::Pan:
        break;
    default:
        return std::nullopt;
    }
    std::int64_t ns = 0;
    std::memcpy(&ns, bytes + 2, sizeof ns);
    // The number travels as one byte: a percent up to 100 fits it signed.
    return Decoded{kind, static_cast<signed char>(bytes[1]),
                   std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns)), ns};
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
