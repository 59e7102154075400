#pragma once
// The simulator's input: one event a line.
//   click NAME   NAME: Command1 Command2 Command3 hajime tuduki owari
//   tick NAME    NAME: Timer1 .. Timer5
//   run MS       advance the virtual clock by MS milliseconds
//   pause MS     the player pauses for MS milliseconds of the clock and goes
//                on; outside a level in play the pause key does nothing and
//                the time simply passes, as `run MS`
// Text after '#' is a comment; blank lines are skipped.

#include "exam/examination.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace sim {

struct ClickEvent { exam::Control control; };
struct TickEvent { exam::TimerId timer; };
struct RunEvent { std::int64_t ms; };
struct PauseEvent { std::int64_t ms; };
using Event = std::variant<ClickEvent, TickEvent, RunEvent, PauseEvent>;

struct ScriptError {
    int lineNumber; // 1-based
    std::string line;
    std::string reason;
};

// Reads one line; nullopt with no error for blank and comment-only lines.
std::optional<Event> parseLine(const std::string &line, int lineNumber, std::optional<ScriptError> &error);

} // namespace sim
