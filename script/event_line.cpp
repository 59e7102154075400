/*
 * Turns one line of a script into an event, and an event back into its line. parseLine() strips
 * the comment and outer blanks, splits the rest into a verb and one argument, and checks the
 * argument as the verb requires; eventLine() writes the same four forms. A blank line and a bad
 * one both return no event, so a caller must look at `error` to tell them apart.
 */
#include "script/event_line.h"

#include "exam/designer_names.h"
#include "script/line_words.h"

#include <charconv>
#include <type_traits>

namespace script {

std::optional<Event> parseLine(const std::string &line, int lineNumber, std::optional<ScriptError> &error)
{
    error.reset();
    std::string_view text = line;
    // Cut before the words are counted, so "run 50 # wait" is read as "run 50".
    if (const auto hash = text.find('#'); hash != std::string_view::npos)
        text = text.substr(0, hash);
    text = trimmed(text);
    if (text.empty())
        return std::nullopt;

    const auto fail = [&](std::string reason) {
        error = ScriptError{lineNumber, line, std::move(reason)};
        return std::nullopt;
    };

    const auto parts = words<3>(text);
    if (parts.size != 2)
        return fail("expected 'click NAME', 'tick NAME', 'run MS' or 'pause MS'");
    const std::string_view verb = parts[0];
    const std::string_view arg = parts[1];

    if (verb == "click") {
        if (const std::optional<exam::Control> control = exam::controlNamed(arg))
            return ClickEvent{*control};
        return fail("unknown control '" + std::string(arg) + "'");
    }
    if (verb == "tick") {
        if (const std::optional<exam::TimerId> timer = exam::timerNamed(arg))
            return TickEvent{*timer};
        return fail("unknown timer '" + std::string(arg) + "'");
    }
    if (verb == "run" || verb == "pause") {
        std::int64_t ms = 0;
        // "10ms" stops at the m and fails the test of `end`; "-5" parses but fails the range; a
        // number too large for 64 bits fails through `ec`. 86400000 itself is accepted.
        const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), ms);
        // A day of virtual time is far more than any replay needs.
        if (ec != std::errc{} || end != arg.data() + arg.size() || ms < 0 || ms > 86'400'000)
            return fail(verb == "pause" ? "'pause' needs a whole number of milliseconds from 0 to 86400000"
                                        : "'run' needs a whole number of milliseconds from 0 to 86400000");
        if (verb == "pause")
            return PauseEvent{ms};
        return RunEvent{ms};
    }
    return fail("unknown event '" + std::string(verb) + "'");
}

std::string eventLine(const Event &event)
{
    // A new kind of event with an `ms` needs its own branch, or the last one would write it as a
    // pause.
    return std::visit(
        [](const auto &e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, ClickEvent>)
                return "click " + std::string(exam::designerName(e.control));
            else if constexpr (std::is_same_v<T, TickEvent>)
                return "tick " + std::string(exam::designerName(e.timer));
            else if constexpr (std::is_same_v<T, RunEvent>)
                return "run " + std::to_string(e.ms);
            else
                return "pause " + std::to_string(e.ms);
        },
        event);
}

} // namespace script
