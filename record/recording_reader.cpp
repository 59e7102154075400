/*
 * Turns the text of a recording, given in pieces of any size, into a list of timed entries or one
 * refusal that names a line. feed() cuts the bytes into lines and passes each to takeLine(), which
 * sends the first to takeHeader() and the others to the parser of the version found there. Each
 * parser builds an entry and hands it to take(), where the shared sequence decides whether it may
 * come next. The first refusal is kept in error and stops the reading. finish() must come last: it
 * reads a line left without its newline and hands over the result.
 */
#include "record/recording_reader.h"

#include "record/recording_writer.h"
#include "script/event_line.h"
#include "script/line_words.h"

#include <algorithm>
#include <charconv>
#include <istream>
#include <variant>

namespace record {

using script::trimmed;
using script::words;

namespace {

// Two digits, high half first, so a small value keeps its zero: 7 gives 0x07.
std::string hexByte(unsigned char c)
{
    constexpr std::string_view digits = "0123456789abcdef";
    return {'0', 'x', digits[c >> 4], digits[c & 15]};
}

// Why a byte has no place in a recording, if it has none.
std::optional<std::string> strangeByte(std::string_view line)
{
    // Tab is the one control character let through. The byte must be unsigned here: as a signed
    // char, anything from 0x80 up would be negative and pass for a control character below 0x20.
    const auto strange = [](unsigned char c) { return c < 0x20 ? c != '\t' : c >= 0x7f; };
    const auto at = std::find_if(line.begin(), line.end(), [&](char c) { return strange(static_cast<unsigned char>(c)); });
    if (at == line.end())
        return std::nullopt;
    const auto c = static_cast<unsigned char>(*at);
    // Columns count from 1 in the line before it is trimmed, so leading blanks count too.
    const std::string column = " at column " + std::to_string(at - line.begin() + 1);
    if (c == 0)
        return "a NUL byte" + column;
    // The only value from 0x20 up that gets here is 0x7f, the DEL character. A CR anywhere but at
    // the very end of the line also lands here, as 0x0d.
    if (c < 0x80)
        return "control character " + hexByte(c) + column;
    return "byte " + hexByte(c) + column + ": a recording is plain ASCII text";
}

std::string quoted(std::string_view word)
{
    std::string out(1, '\'');
    out += word;
    out += '\'';
    return out;
}

// Ends the messages of format 1 only; takeEntryLine() words its own, since format 2 writes a time
// as +N.
const std::string kNotesHint = "a recording's comments are its notes '# answered|paused|resumed|ended at N us'";

} // namespace

// Records the refusal and returns false in every case, so that a parser can leave with `return
// refuse(...)` and the false travels up to feed(). The entries read so far are dropped, because a
// refused recording gives none, except while finish() tries the last line.
bool RecordingReader::refuse(int line, std::string reason)
{
    error = RecordingError{line, std::move(reason)};
    if (readingTail)
        return false; // the entries before it stand: see finish()
    entries.clear();
    entries.shrink_to_fit();
    partial.clear();
    return false;
}

// True means that more bytes may follow; false means that the reading is over, by a refusal or by
// finish(). An unfinished line waits in partial for the next call, which is why the result does
// not depend on where the pieces are cut.
bool RecordingReader::feed(std::string_view bytes)
{
    if (error || finished)
        return false;
    while (!bytes.empty()) {
        const std::size_t newline = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, newline);
        // Checked before anything is appended, so partial never holds more than kMaxLineBytes
        // however long the input goes on without a newline. A CR counts towards the bound, the
        // newline does not. The line is not yet counted in lines, hence the + 1.
        if (partial.size() + piece.size() > kMaxLineBytes)
            return refuse(lines + 1, "a line longer than " + std::to_string(kMaxLineBytes) + " bytes");
        if (newline == std::string_view::npos) {
            partial += piece;
            return true;
        }
        bool taken = false;
        if (partial.empty()) {
            // With nothing held over, the line is read where it lies in the caller's bytes,
            // without a copy.
            taken = takeLine(piece);
        } else {
            partial += piece;
            // takeLine() gets a view of a string of its own, since refuse() clears partial while
            // that view is still in use. The clear() after the move is needed because a moved-from
            // string may hold anything.
            const std::string line = std::move(partial);
            partial.clear();
            taken = takeLine(line);
        }
        if (!taken)
            return false;
        bytes.remove_prefix(newline + 1);
    }
    return true;
}

// Reads what is left in partial, then gives either the error or the entries. A last line that
// lacks its newline but reads well is taken like any other.
ReadResult RecordingReader::finish()
{
    int cutAtLine = 0;
    if (!error && !finished) {
        if (!partial.empty()) {
            const std::string line = std::move(partial);
            partial.clear();
            // After the first line, a last line that does not read is a
            // torn tail: the recording stands up to the line before it.
            readingTail = lines >= 1 && lines < kMaxLines;
            // Marks where the last line's entries will begin, so that they can be taken off again.
            // The sequence is not wound back with them, which does no harm because no line is read
            // after this.
            const std::size_t before = entries.size();
            if (!takeLine(line) && readingTail) {
                cutAtLine = error->lineNumber;
                error.reset();
                // A ticks line may have given some of its ticks before the
                // tear: none of a torn line is played.
                entries.resize(before);
            }
            readingTail = false;
        }
        if (!error && lines == 0)
            refuse(1, "an empty file: a recording begins with '" + headerLine() + "'");
    }
    finished = true;
    ReadResult result;
    if (error) {
        result.error = error;
    } else {
        // Moved, not copied, so only the first finish() hands the entries over.
        result.entries = std::move(entries);
        result.cutAtLine = cutAtLine;
        result.version = version;
    }
    return result;
}

// For a source that fails midway. An earlier refusal keeps its place; otherwise the line after the
// last counted one is named. With error set, finish() does not try the held piece as a torn tail,
// so the entries before it are not given out.
ReadResult RecordingReader::abandon(std::string reason)
{
    if (!error)
        refuse(lines + 1, std::move(reason));
    return finish();
}

bool RecordingReader::takeLine(std::string_view line)
{
    // Tested before counting, so exactly kMaxLines lines pass and the refusal names line kMaxLines
    // + 1. Blank lines count too.
    if (lines >= kMaxLines)
        return refuse(lines + 1, "more than " + std::to_string(kMaxLines) + " lines");
    ++lines;
    // Lines may end in CR LF.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (auto reason = strangeByte(line))
        return refuse(lines, std::move(*reason));
    if (lines == 1)
        return takeHeader(line);
    const std::string_view text = trimmed(line);
    if (text.empty())
        return true;
    return takeEntry(text);
}

bool RecordingReader::takeHeader(std::string_view text)
{
    text = trimmed(text);
    // Room for a fourth word, so that something after the version makes the size differ from 3.
    // The '#' is cut off first and may therefore stand with or without a space after it.
    const auto w = words<4>(text.substr(text.starts_with('#') ? 1 : 0));
    const bool named = text.starts_with('#') && w.size >= 2
                    && std::string(w[0]) + ' ' + std::string(w[1]) == kHeaderWords;
    if (!named)
        return refuse(1, "not a pomuru recording: the first line must be '" + headerLine() + "'");
    if (w.size != 3)
        return refuse(1, "the first line must be '# " + std::string(kHeaderWords) + " VERSION'");
    const std::string_view digits = w[2];
    int version = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), version);
    // A number too large for an int still counts as a number here, so that it is reported below as
    // an unsupported version and not as a malformed one. The minus needs its own test because
    // from_chars accepts it for an int.
    const bool number = end == digits.data() + digits.size() && (ec == std::errc{} || ec == std::errc::result_out_of_range)
                     && !digits.starts_with('-');
    if (!number)
        return refuse(1, "the format version '" + std::string(digits) + "' is not a version number");
    if (ec != std::errc{} || version < kFirstFormatVersion || version > kFormatVersion)
        return refuse(1, "a recording of format version " + std::string(digits) + "; this game reads versions "
                             + std::to_string(kFirstFormatVersion) + " to " + std::to_string(kFormatVersion));
    this->version = version;
    return true;
}

// Takes a trimmed line that is not blank. Format 2 goes its own way; in format 1 a '#' at the
// start makes a note, and any other line is an event with its time in the comment behind it.
bool RecordingReader::takeEntry(std::string_view text)
{
    if (version != kFirstFormatVersion)
        return takeEntryLine(text);
    const std::size_t hash = text.find('#');
    if (hash == 0)
        return takeNote(text.substr(1));

    // The event as pomuru-sim reads it, so that both see the same one.
    const std::string event(trimmed(text.substr(0, hash)));
    std::optional<script::ScriptError> scriptError;
    const std::optional<script::Event> parsed = script::parseLine(event, lines, scriptError);
    // The event is judged before its time, so a line wrong in both is refused for the event.
    if (scriptError || !parsed)
        return refuse(lines, scriptError ? scriptError->reason : "no event");

    RecordedEntry entry;
    entry.lineNumber = lines;
    std::string_view what;
    if (const auto *click = std::get_if<script::ClickEvent>(&*parsed)) {
        entry.kind = EntryKind::Click;
        entry.control = click->control;
        what = "a click";
    } else if (const auto *tick = std::get_if<script::TickEvent>(&*parsed)) {
        entry.kind = EntryKind::Tick;
        entry.timer = tick->timer;
        what = "a tick";
    } else {
        const bool run = std::holds_alternative<script::RunEvent>(*parsed);
        return refuse(lines, std::string(run ? "'run MS'" : "'pause MS'")
                                 + " belongs to hand-written scripts; a recording holds what the player did, "
                                   "each with its time");
    }
    if (hash == std::string_view::npos)
        return refuse(lines, std::string(what) + " without its time ('# at N us')");
    return takeTime(text.substr(hash + 1), what, entry) && take(entry);
}

// Gets the text behind the '#', for instance " answered at 4020577 us", finds the kind by its
// first word and leaves the rest to takeTime().
bool RecordingReader::takeNote(std::string_view comment)
{
    const auto w = words<1>(comment);
    if (w.size == 0)
        return refuse(lines, "an empty comment: " + kNotesHint);
    RecordedEntry entry;
    entry.lineNumber = lines;
    for (const EntryKind kind : {EntryKind::Answer, EntryKind::Pause, EntryKind::Resume, EntryKind::End})
        if (w[0] == noteWord(kind))
            entry.kind = kind;
    // The kind is still the default Click when no word matched, and Click has no note word.
    if (noteWord(entry.kind).empty()) {
        if (w[0] == "at")
            return refuse(lines, "a time without its event or note");
        return refuse(lines, "unknown note '" + std::string(w[0]) + "': " + kNotesHint);
    }
    // The words are views into comment, so the pointer difference is the offset of the first. In
    // the example above 1 + 8 = 9, and " at 4020577 us" is left.
    const auto after = static_cast<std::size_t>(w[0].data() - comment.data()) + w[0].size();
    return takeTime(comment.substr(after), quoted(w[0]), entry) && take(entry);
}

// Reads "at N us" and sets entry.timeUs only when all of it is right; `what` names the entry in
// the messages.
bool RecordingReader::takeTime(std::string_view comment, std::string_view what, RecordedEntry &entry)
{
    const auto w = words<4>(comment);
    if (w.size < 2 || w[0] != "at")
        return refuse(lines, std::string(what) + " without its time ('at N us')");
    const std::string_view digits = w[1];
    // Unsigned, so from_chars refuses a minus sign itself. The bound of a day is checked before
    // the cast to a signed number.
    std::uint64_t us = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), us);
    if (ec == std::errc::result_out_of_range)
        return refuse(lines, "the time " + std::string(digits) + " is too large a number");
    if (ec != std::errc{} || end != digits.data() + digits.size())
        return refuse(lines, "the time '" + std::string(digits) + "' is not a whole number of microseconds");
    if (us > static_cast<std::uint64_t>(kMaxTimeUs))
        return refuse(lines, "the time " + std::string(digits) + " us lies beyond a day ("
                                 + std::to_string(kMaxTimeUs) + " us)");
    if (w.size < 3)
        return refuse(lines, "the time " + std::string(digits) + " without its unit 'us'");
    if (w[2] != "us")
        return refuse(lines, "the time's unit is '" + std::string(w[2]) + "'; a recording counts in 'us'");
    if (w.size > 3)
        return refuse(lines, "unexpected '" + std::string(w[3]) + "' after the time");
    entry.timeUs = static_cast<std::int64_t>(us);
    return true;
}

// The one place where entries grow, for both formats. The sequence is asked first, so an entry
// that may not come now is never stored.
bool RecordingReader::take(RecordedEntry entry)
{
    if (auto reason = sequence.accept(entry))
        return refuse(lines, std::move(*reason));
    entries.push_back(entry);
    return true;
}

// Reads a format-2 line. Five words are asked for because the longest form, the ticks line, has
// four, and one more has to show up as an error.
bool RecordingReader::takeEntryLine(std::string_view text)
{
    const bool note = text.starts_with('#');
    const auto w = words<5>(note ? text.substr(1) : text);
    RecordedEntry entry;
    entry.lineNumber = lines;
    if (note) {
        if (w.size == 0)
            return refuse(lines, "an empty comment: a recording's notes are '# answered|paused|resumed|ended +N'");
        for (const EntryKind kind : {EntryKind::Answer, EntryKind::Pause, EntryKind::Resume, EntryKind::End})
            if (w[0] == noteWord(kind))
                entry.kind = kind;
        if (noteWord(entry.kind).empty())
            return refuse(lines, "unknown note '" + std::string(w[0])
                                     + "': a recording's notes are '# answered|paused|resumed|ended +N'");
    } else if (w.size > 0 && w[0] == "ticks") {
        if (w.size != 4)
            return refuse(lines, "a ticks line is 'ticks DIGITS +FIRST +SPAN'");
        return takeTicks(w[1], w[2], w[3]);
    } else if (w.size > 0 && w[0] == "click") {
        if (w.size < 2)
            return refuse(lines, "a click without its control");
        // Only the name is passed on, so the script parser decides which controls exist while the
        // +N stays here.
        const std::string event = "click " + std::string(w[1]);
        std::optional<script::ScriptError> scriptError;
        const std::optional<script::Event> parsed = script::parseLine(event, lines, scriptError);
        const auto *click = parsed ? std::get_if<script::ClickEvent>(&*parsed) : nullptr;
        if (scriptError || !click)
            return refuse(lines, scriptError ? scriptError->reason : "no click");
        entry.kind = EntryKind::Click;
        entry.control = click->control;
    } else {
        return refuse(lines, "unknown line '" + std::string(w.size > 0 ? w[0] : text)
                                 + "': a format-2 recording holds clicks, ticks lines and notes");
    }
    const std::size_t timeAt = note ? 1 : 2;
    const std::string what = note ? quoted(w[0]) : std::string("a click");
    if (w.size <= timeAt)
        return refuse(lines, what + " without its time ('+N')");
    if (w.size > timeAt + 1)
        return refuse(lines, "unexpected '" + std::string(w[timeAt + 1]) + "' after the time");
    const std::optional<std::int64_t> delta = takeDelta(w[timeAt], what);
    if (!delta)
        return false;
    // Times build on the last entry taken: after a click at 2140311, "# answered +1880266" falls
    // at 4020577.
    entry.timeUs = sequence.lastTimeUs() + *delta;
    return take(entry);
}

// Spreads one line into an entry for each digit. Both times are read before the first tick is
// taken, but take() may still refuse a later one; finish() relies on its own count to drop the
// ticks before it.
bool RecordingReader::takeTicks(std::string_view digits, std::string_view first, std::string_view span)
{
    if (digits.size() > kMaxTicksALine)
        return refuse(lines, "more than " + std::to_string(kMaxTicksALine) + " ticks on a line");
    for (const char c : digits)
        if (c < '1' || c > static_cast<char>('0' + exam::kTimers.size())) {
            std::string reason = "'";
            reason += c;
            reason += "' in a ticks line: each tick is its timer's number, 1 to ";
            reason += std::to_string(exam::kTimers.size());
            return refuse(lines, std::move(reason));
        }
    const std::optional<std::int64_t> firstUs = takeDelta(first, "the first tick");
    if (!firstUs)
        return false;
    const std::optional<std::int64_t> spanUs = takeDelta(span, "the ticks' span");
    if (!spanUs)
        return false;
    // The last tick of one is also the first, so a span would have nothing to measure.
    if (digits.size() == 1 && *spanUs != 0)
        return refuse(lines, "one tick spans no time: its span is '+0'");
    const std::int64_t fromUs = sequence.lastTimeUs() + *firstUs;
    const std::int64_t last = static_cast<std::int64_t>(digits.size()) - 1;
    for (std::int64_t i = 0; i <= last; ++i) {
        RecordedEntry entry;
        entry.kind = EntryKind::Tick;
        entry.timer = exam::kTimers[static_cast<std::size_t>(digits[static_cast<std::size_t>(i)] - '1')];
        // Multiplying before dividing puts the last tick exactly at the span and rounds those
        // between down: four ticks over 10 us fall at 0, 3, 6 and 10. The product stays small, at
        // most a day in microseconds times 199. A single tick would divide by zero, hence the
        // test.
        entry.timeUs = fromUs + (last == 0 ? 0 : *spanUs * i / last);
        entry.lineNumber = lines;
        if (!take(entry))
            return false;
    }
    return true;
}

// Reads "+N". On nullopt the refusal is already recorded, so callers only return false.
std::optional<std::int64_t> RecordingReader::takeDelta(std::string_view word, std::string_view what)
{
    if (!word.starts_with('+')) {
        refuse(lines, std::string(what) + ": the time '" + std::string(word)
                          + "' is not '+N', the microseconds since the entry before");
        return std::nullopt;
    }
    const std::string_view digits = word.substr(1);
    std::uint64_t us = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), us);
    // One delta may not pass a day by itself, which also keeps the caller's sum with the last time
    // far from overflow. Whether the sum still fits is for the sequence to say.
    if (ec == std::errc::result_out_of_range || (ec == std::errc{} && us > static_cast<std::uint64_t>(kMaxTimeUs))) {
        refuse(lines, "the time " + std::string(word) + " us lies beyond a day (" + std::to_string(kMaxTimeUs)
                          + " us)");
        return std::nullopt;
    }
    if (ec != std::errc{} || end != digits.data() + digits.size() || digits.empty()) {
        refuse(lines, std::string(what) + ": the time '" + std::string(word)
                          + "' is not '+N', the microseconds since the entry before");
        return std::nullopt;
    }
    return static_cast<std::int64_t>(us);
}

ReadResult readRecording(std::string_view text)
{
    RecordingReader reader;
    // The result can be ignored: a refusal stays in the reader and comes out of finish().
    reader.feed(text);
    return reader.finish();
}

ReadResult readRecording(std::istream &in)
{
    RecordingReader reader;
    // Straight from the stream's buffer: its exceptions() and state are not
    // the reader's to change, and nothing it could throw leaves here.
    std::streambuf *const buffer = in.rdbuf();
    if (!buffer)
        return reader.abandon("there is no stream to read");
    try {
        // Each piece the buffer has in hand, so that a buffer that fails
        // while refilling loses none of what it gave before.
        std::string block(64 * 1024, '\0');
        using Traits = std::streambuf::traits_type;
        // sgetc() looks at the next character without taking it and refills an empty buffer, so a
        // failing refill throws here, after all earlier pieces were fed.
        while (!Traits::eq_int_type(buffer->sgetc(), Traits::eof())) {
            const std::streamsize inHand = buffer->in_avail();
            std::streamsize got = 1;
            // Never asks for more than is in hand, so that sgetn() has no need to refill halfway
            // through a block.
            if (inHand > 0)
                got = buffer->sgetn(block.data(), std::min(inHand, static_cast<std::streamsize>(block.size())));
            else
                block[0] = Traits::to_char_type(buffer->sbumpc()); // a buffer that keeps nothing in hand
            if (!reader.feed(std::string_view(block.data(), static_cast<std::size_t>(got))))
                break;
        }
    } catch (...) {
        // Whatever was thrown becomes an ordinary refusal, or leaves an earlier one standing.
        return reader.abandon("the recording could not be read to its end");
    }
    return reader.finish();
}

} // namespace record
