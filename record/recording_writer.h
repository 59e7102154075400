#pragma once
// Writes a recording as the player plays: the first line, then its entries
// a line at a time (recording.h), each line with its '\n', so that a file
// cut off after any line is still a recording.

#include "record/entry_sequence.h"
#include "record/recording.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace record {

// The first line of a format-1 recording, "# pomuru recording 1", without '\n'.
std::string headerLine();

// The format-1 line of one entry, without '\n': the event as the simulator
// reads it, padded so that the times line up, and its time,
//   "click Command3  # at 4101998 us"
// or a note, "# answered at 4020577 us". Formats any entry; whether it may
// come where it is written is the writer's and the reader's business.
std::string formatLine(const RecordedEntry &entry);

class RecordingWriter {
public:
    // Writes format 1 (one entry a line) or 2 (recording.h).
    explicit RecordingWriter(int version = kFirstFormatVersion) : version(version) {}

    // Appends the first line to out. Call once, before any entry.
    void begin(std::string &out) const;

    // Appends entry's line to out, or appends nothing and returns false when
    // a reader would refuse it after what was written before (its time goes
    // back or lies beyond a day, a click while paused, anything after the
    // end, the file full); refusal() then says why. A game that gets false
    // for its clock's sake stops recording there: what it wrote stays valid.
    // In format 2 a tick is held for its ticks line, which is appended when
    // an entry of another kind comes, when the line is full, or at endLine();
    // the lines appended before stay a whole recording without it.
    bool append(const RecordedEntry &entry, std::string &out);
    // Appends the line of the ticks held, if any.
    void endLine(std::string &out);
    bool holdsTicks() const { return !heldTimers.empty(); }

    const std::string &refusal() const { return why; }
    const EntrySequence &sequence() const { return entries; }

private:
    void appendEntryLine(const RecordedEntry &entry, std::string &out);

    int version;
    EntrySequence entries;
    std::string why;
    std::int64_t lineBaseUs = 0;      // the time of the last entry a line holds
    std::string heldTimers;           // format 2: the digits of the ticks held
    std::int64_t heldFirstUs = 0;
    std::int64_t heldLastUs = 0;
};

// A whole recording of entries, or nullopt when they do not make one (see
// RecordingWriter::append).
std::optional<std::string> writeRecording(const std::vector<RecordedEntry> &entries,
                                          int version = kFirstFormatVersion);

// When a recording file is written through to the disk.
enum class FlushPolicy {
    // Each line as it is made: `--record FILE`, which tools follow as it grows.
    EachLine,
    // At each entry that is not a tick, and at least once a second of the
    // game's clock: the records' own recording, written as it is played
    // without a write for every tick; a kill loses at most that second.
    EventsAndSecond,
};

// Why a recording could not be written at path (a link, a FIFO, a device,
// a directory in its place), if it could; looks without opening anything.
std::optional<std::string> recordingTargetProblem(const std::string &path);

// A recording file on the player's disk, written as the game plays. The
// file is made new and exclusive, never through a link: a path that does
// not exist is created so; an empty regular file (the records' store makes
// the file it names) is written into; a regular file with something in it
// (the player named an existing file) is replaced, at the start, by a new
// file made beside it and renamed into its place; anything else (a link, a
// FIFO, a device, a directory) is refused. A write that fails (a full disk)
// stops the recording with the system's reason and leaves the file a whole
// recording up to its last whole line, giving the torn tail's blocks back;
// a file whose first line could not be written is removed, so nothing is
// left as an empty file. It stops at kMaxWrittenRecordingBytes, and before the disk is full:
// when less than kSpaceKeptBytes would be left, the recording stops ("No
// space left on device") so that the records, which matter more, still
// have room to be written.
inline constexpr long long kSpaceKeptBytes = 256 * 1024;

class RecordingFileWriter {
public:
    explicit RecordingFileWriter(FlushPolicy policy = FlushPolicy::EachLine) : policy(policy) {}
    ~RecordingFileWriter();
    RecordingFileWriter(const RecordingFileWriter &) = delete;
    RecordingFileWriter &operator=(const RecordingFileWriter &) = delete;

    // Starts the file with its first line; false (and failure() says why)
    // when it cannot.
    bool create(const std::string &path);
    // Appends the entry; false when the recording has stopped (now or before).
    bool append(const RecordedEntry &entry);
    // Writes out what is held.
    bool flush();
    // Writes out what is held and closes the file.
    void close();

    bool recording() const { return fd >= 0; }
    // Why the file could not be made, or why the recording stopped.
    const std::string &failure() const { return why; }

private:
    bool stop(std::string reason);
    bool writeOut();

    FlushPolicy policy;
    RecordingWriter writer{kFormatVersion};
    int fd = -1;
    std::string path;
    std::string pending;       // lines made, not yet written
    long long written = 0;     // bytes in the file, all whole lines
    std::int64_t flushedUs = 0; // the game's clock at the last write
    std::string why;
};

} // namespace record
