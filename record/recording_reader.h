#pragma once
// Reads a recording from outside: a file the player kept, edited or broke.
// Anything that is not a recording as recording.h describes it is refused
// with its line and the reason; reading never takes more than the bounds
// there allow (the line length, the number of lines), whatever the input.

#include "record/entry_sequence.h"
#include "record/recording.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace record {

struct RecordingError {
    int lineNumber; // 1-based
    std::string reason;
};

struct ReadResult {
    std::vector<RecordedEntry> entries; // empty when refused
    std::optional<RecordingError> error;
    // The last line was torn (no newline, and not a line a recording may
    // hold: a disk that filled, a game killed mid-write): it is left out,
    // the entries are those before it, and this is its line number.
    int cutAtLine = 0;
    int version = 0; // the format it was read in
};

// Reads a recording given in pieces of any size, as they arrive.
class RecordingReader {
public:
    // Takes the next bytes; false once the recording has been refused
    // (further bytes are then ignored).
    bool feed(std::string_view bytes);
    // The end of the input: the entries, or why they were refused.
    ReadResult finish();
    // The input could not be read to its end: refused at the line it was on.
    ReadResult abandon(std::string reason);

private:
    bool refuse(int line, std::string reason);
    bool takeLine(std::string_view line);
    bool takeHeader(std::string_view text);
    bool takeEntry(std::string_view text);
    bool takeNote(std::string_view comment);
    bool takeTime(std::string_view comment, std::string_view what, RecordedEntry &entry);
    bool take(RecordedEntry entry);
    // Format 2 (recording.h).
    bool takeEntryLine(std::string_view text);
    bool takeTicks(std::string_view digits, std::string_view first, std::string_view span);
    std::optional<std::int64_t> takeDelta(std::string_view word, std::string_view what);

    std::string partial; // the line begun but not ended, at most kMaxLineBytes
    int lines = 0;       // lines taken so far
    EntrySequence sequence;
    std::vector<RecordedEntry> entries;
    std::optional<RecordingError> error;
    bool finished = false;
    bool readingTail = false; // the last line, ended by no newline
    int version = 0;          // the format, once the first line is read
};

ReadResult readRecording(std::string_view text);
// Reads the stream's buffer to its end, or until the recording is refused
// (an endless stream is read no further than the bounds). Leaves the
// stream's state alone and throws nothing, whatever its exceptions(); a
// buffer that throws refuses the recording at the line it was on.
ReadResult readRecording(std::istream &in);

} // namespace record
