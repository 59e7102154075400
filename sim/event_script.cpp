/*
 * Turns one script line into an event: the comment is cut off, the rest trimmed and split, and the
 * first word decides how the second is read. There are three outcomes: an event, an error, or
 * neither for a line with nothing on it. Both of the latter return nullopt, so a caller must look
 * at the error to tell them apart.
 */
#include "sim/event_script.h"

#include "exam/designer_names.h"

#include <charconv>
#include <vector>

namespace sim {

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The words are views into the given text and hold only as long as it does. Runs of blanks count
// as one separator.
std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            ++i;
        if (i > start)
            out.push_back(text.substr(start, i - start));
    }
    return out;
}

} // namespace

std::optional<Event> parseLine(const std::string &line, int lineNumber, std::optional<ScriptError> &error)
{
    // Clears what an earlier call may have left, so a caller can reuse the same variable.
    error.reset();
    std::string_view text = line;
    if (const auto hash = text.find('#'); hash != std::string_view::npos)
        text = text.substr(0, hash);
    text = trimmed(text);
    if (text.empty())
        return std::nullopt;

    const auto fail = [&](std::string reason) {
        error = ScriptError{lineNumber, line, std::move(reason)};
        return std::nullopt;
    };

    const auto parts = words(text);
    // Exactly two words: "run 500 ms" is refused, while "run 500 # ms" passes because the comment
    // is already gone.
    if (parts.size() != 2)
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
        // The parse stops at the first character that is no digit: "10s" gives 10 with end at the
        // 's', which the comparison with the argument's end refuses. A number too large for 64
        // bits is caught by ec.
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

} // namespace sim
