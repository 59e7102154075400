// libFuzzer target for the recording reader: the input is any file a player
// could hand the game as a recording. Whatever it is, reading it must end
// in entries or a refusal naming a line; reading it whole or in pieces must
// agree; and a recording that is accepted must be, for pomuru-sim, exactly
// its clicks and ticks, and must come back the same when written out and
// read again.

#include "record/recording_reader.h"
#include "record/recording_writer.h"
#include "script/event_line.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

void require(bool ok, std::string_view what, int line = 0)
{
    if (ok)
        return;
    std::fprintf(stderr, "fuzz_recording: %.*s (line %d)\n", int(what.size()), what.data(), line);
    std::abort();
}

bool sameResult(const record::ReadResult &a, const record::ReadResult &b)
{
    if (a.error || b.error)
        return a.error && b.error && a.error->lineNumber == b.error->lineNumber && a.error->reason == b.error->reason;
    if (a.entries.size() != b.entries.size())
        return false;
    for (std::size_t i = 0; i < a.entries.size(); ++i)
        if (!record::samePlay(a.entries[i], b.entries[i]) || a.entries[i].lineNumber != b.entries[i].lineNumber)
            return false;
    return a.cutAtLine == b.cutAtLine && a.version == b.version;
}

// The clicks and ticks pomuru-sim plays from text, each with its line, read
// as pomuru-sim reads a script; nullopt when it would stop at an error.
std::optional<std::vector<record::RecordedEntry>> simulatorEvents(std::string_view text)
{
    std::vector<record::RecordedEntry> events;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::string line(text.substr(0, newline));
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        ++lineNumber;
        std::optional<script::ScriptError> error;
        const std::optional<script::Event> event = script::parseLine(line, lineNumber, error);
        if (error)
            return std::nullopt;
        if (!event)
            continue;
        record::RecordedEntry entry;
        if (const auto *click = std::get_if<script::ClickEvent>(&*event))
            entry = record::RecordedEntry::click(click->control, 0);
        else if (const auto *tick = std::get_if<script::TickEvent>(&*event))
            entry = record::RecordedEntry::tick(tick->timer, 0);
        else
            entry.kind = record::EntryKind::End; // a run or a pause: never an event of a recording
        entry.lineNumber = lineNumber;
        events.push_back(entry);
    }
    return events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const record::ReadResult read = record::readRecording(text);

    // Pieces of a size the input picks, as a pipe might give them.
    record::RecordingReader pieces;
    const std::size_t piece = 1 + size % 13;
    for (std::size_t at = 0; at < size; at += piece)
        pieces.feed(text.substr(at, piece));
    require(sameResult(read, pieces.finish()), "read in pieces, the file reads otherwise than whole");

    if (read.error) {
        require(read.entries.empty(), "a refused recording kept entries", read.error->lineNumber);
        require(read.error->lineNumber >= 1 && read.error->lineNumber <= record::kMaxLines + 1,
                "a refusal names no line of the file", read.error->lineNumber);
        require(!read.error->reason.empty(), "a refusal without its reason", read.error->lineNumber);
        return 0;
    }

    // Entries come in the order of their lines, after the first line, in time.
    int lastLine = 1;
    std::int64_t lastUs = 0;
    for (const record::RecordedEntry &e : read.entries) {
        // A format-2 ticks line holds several entries.
        require(e.lineNumber > lastLine || (read.version == 2 && e.lineNumber == lastLine && e.kind == record::EntryKind::Tick),
                "entries out of the order of their lines", e.lineNumber);
        require(read.cutAtLine == 0 || e.lineNumber < read.cutAtLine, "an entry from the torn last line", e.lineNumber);
        require(e.timeUs >= lastUs && e.timeUs <= record::kMaxTimeUs, "a time out of order or bounds", e.lineNumber);
        lastLine = e.lineNumber;
        lastUs = e.timeUs;
    }

    // Format 2, written out and read again: the same entries in the same
    // order, clicks and notes at their times, and the same text once more.
    const std::optional<std::string> compact = record::writeRecording(read.entries, 2);
    require(compact.has_value(), "the format-2 writer refuses what the reader accepted");
    const record::ReadResult compactRead = record::readRecording(*compact);
    require(!compactRead.error && compactRead.cutAtLine == 0, "format 2 as written is refused");
    require(compactRead.entries.size() == read.entries.size(), "format 2 read again, the entries differ in number");
    for (std::size_t i = 0; i < read.entries.size(); ++i) {
        const record::RecordedEntry &was = read.entries[i], &is = compactRead.entries[i];
        require(was.kind == is.kind && was.control == is.control && was.timer == is.timer
                    && (was.kind == record::EntryKind::Tick || was.timeUs == is.timeUs),
                "format 2 read again, an entry differs", was.lineNumber);
    }
    require(record::writeRecording(compactRead.entries, 2) == compact, "format 2 written twice, the text differs");

    // pomuru-sim reads a format-1 file as a script too; it plays exactly
    // the clicks and ticks, at the same lines. (A torn last line makes it
    // no recording for pomuru-sim, which reads each line whole.)
    if (read.version != 1 || read.cutAtLine != 0)
        return 0;
    const auto events = simulatorEvents(text);
    require(events.has_value(), "pomuru-sim stops at a line of an accepted recording");
    std::size_t next = 0;
    for (const record::RecordedEntry &e : read.entries) {
        if (e.kind != record::EntryKind::Click && e.kind != record::EntryKind::Tick)
            continue;
        require(next < events->size(), "a click or tick pomuru-sim does not see", e.lineNumber);
        const record::RecordedEntry &seen = (*events)[next++];
        require(seen.lineNumber == e.lineNumber && seen.kind == e.kind && seen.control == e.control
                    && seen.timer == e.timer,
                "pomuru-sim sees another event", e.lineNumber);
    }
    require(next == events->size(), "pomuru-sim plays an event the recording does not hold",
            next < events->size() ? (*events)[next].lineNumber : 0);

    // Written out and read again: the same entries, one a line after the
    // first, and the same text when written once more.
    const std::optional<std::string> written = record::writeRecording(read.entries);
    require(written.has_value(), "the writer refuses what the reader accepted");
    const record::ReadResult again = record::readRecording(*written);
    require(!again.error, again.error ? again.error->reason : "", again.error ? again.error->lineNumber : 0);
    require(again.entries.size() == read.entries.size(), "written and read again, the entries differ in number");
    for (std::size_t i = 0; i < read.entries.size(); ++i) {
        require(record::samePlay(again.entries[i], read.entries[i]), "written and read again, an entry differs",
                read.entries[i].lineNumber);
        require(again.entries[i].lineNumber == static_cast<int>(i) + 2, "the writer left a line out or in");
    }
    require(record::writeRecording(again.entries) == written, "written twice, the text differs");
    return 0;
}
