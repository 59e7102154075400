#pragma once
// An event line, as pomuru-sim reads a script and a recording keeps its
// clicks and ticks: one event a line.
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

namespace script {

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

// The line parseLine reads back as `event`, without comment or '\n':
// "click Command3", "tick Timer1", "run 1000", "pause 500".
std::string eventLine(const Event &event);

} // namespace script
