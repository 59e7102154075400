#pragma once
// Writes a recording as the player plays: the first line, then one line an
// entry, each with its '\n', so that a file cut off after any line is still
// a recording.

#include "record/entry_sequence.h"
#include "record/recording.h"

#include <optional>
#include <string>
#include <vector>

namespace record {

// The first line of every recording, "# pomuru recording 1", without '\n'.
std::string headerLine();

// The line of one entry, without '\n': the event as the simulator reads it,
// padded so that the times line up, and its time,
//   "click Command3  # at 4101998 us"
// or a note, "# answered at 4020577 us". Formats any entry; whether it may
// come where it is written is the writer's and the reader's business.
std::string formatLine(const RecordedEntry &entry);

class RecordingWriter {
public:
    // Appends the first line to out. Call once, before any entry.
    void begin(std::string &out) const;

    // Appends entry's line to out, or appends nothing and returns false when
    // a reader would refuse it after what was written before (its time goes
    // back or lies beyond a day, a click while paused, anything after the
    // end, the file full); refusal() then says why. A game that gets false
    // for its clock's sake stops recording there: what it wrote stays valid.
    bool append(const RecordedEntry &entry, std::string &out);

    const std::string &refusal() const { return why; }
    const EntrySequence &sequence() const { return entries; }

private:
    EntrySequence entries;
    std::string why;
};

// A whole recording of entries, or nullopt when they do not make one (see
// RecordingWriter::append).
std::optional<std::string> writeRecording(const std::vector<RecordedEntry> &entries);

} // namespace record
