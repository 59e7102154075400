#pragma once
// A recording of one play: every event the rules handled, in order, with
// the moment it happened, and the moments the replay must reproduce around
// them (a message box closed, the game paused and resumed, the end).
//
// The game writes format 2; format 1, which games before it wrote, is read
// as well. Format 1 is a pomuru-sim event script whose extra lines are
// comments, one entry a line with its time:
//
//   # pomuru recording 1
//   click hajime    # at 2140311 us
//   # answered at 4020577 us
//   tick Timer1     # at 4036202 us
//   # paused at 6000000 us
//   # ended at 12000000 us
//
// Format 2 keeps the same entries in a tenth of the bytes: times are the
// microseconds since the entry before ("+N"), and the ticks between two
// other entries go on lines of their own, each tick one digit, the number
// of its timer (Timer1 .. Timer5), with the time of the first tick and then
// the time from the first to the last:
//
//   # pomuru recording 2
//   click hajime +2140311
//   # answered +1880266
//   ticks 1412141214 +15625 +140625
//   click Command1 +7200
//   # paused +1956000
//   # ended +6000000
//
// A ticks line holds at most kMaxTicksALine ticks and one second of them.
// The first and last tick of a line keep their times; those between are
// spread evenly between them (the ticks of a timer come at its own steady
// pace, so the replay looks as the play did). Nothing else is lost: the
// order of every entry, and the time of every click and note, are exact.
// pomuru-sim reads either format as a recording.
//
// The game's clock: every time is a whole number of microseconds since the
// examination window was loaded, read from the monotonic clock. It runs on
// while a message box is open and while the game is paused; the replay
// reproduces both, so it keeps to the same clock.
//
// The first line names the file and its format version. After it, one
// line at a time as above. Blank lines are allowed and skipped; nothing
// else is. Words may be parted by any spaces and tabs, and lines may end in
// CR LF, as an editor leaves them. Times never go backwards (entries in the
// same microsecond keep their order). While the game is paused only
// `resumed` or `ended` may come (a paused game lets no click through and
// its timers hold); `ended`, when present, is the last entry. A recording
// cut off by the game's end without its `ended` line is still read, and
// one whose last line was torn (no newline, and not a whole line) is read
// up to the line before it.

#include "exam/examination.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace record {

inline constexpr std::string_view kHeaderWords = "pomuru recording";
// The format the game writes; it reads this one and every one before it.
inline constexpr int kFormatVersion = 2;
inline constexpr int kFirstFormatVersion = 1;
inline constexpr std::size_t kMaxTicksALine = 200;

// Bounds a recording stays within, so that reading one from outside takes
// bounded time and memory. A day of play; lines for more than five hours
// of the busiest play (four timers at 64 Hz); a line, its CR counted, far
// longer than any the game writes.
inline constexpr std::int64_t kMaxTimeUs = 24LL * 60 * 60 * 1'000'000;
inline constexpr int kMaxLines = 4'000'000;
inline constexpr std::size_t kMaxLineBytes = 256;
// A file is refused by its size before it is read when it is larger than
// any recording the game writes or wrote: 256 MiB (a format-1 file of the
// most lines, at about 40 bytes a line, is 160 MB).
inline constexpr long long kMaxRecordingFileBytes = 256LL * 1024 * 1024;
// The game stops writing a recording at 16 MiB (format 2 reaches the
// entries' bound, some seven hours of the busiest play, well before), so
// the recordings directory stays within its files times this.
inline constexpr long long kMaxWrittenRecordingBytes = 16LL * 1024 * 1024;

enum class EntryKind {
    Click,  // the player clicked a control (a key pressed counts as its click)
    Tick,   // a timer ticked
    Answer, // the player closed the message box that was open
    Pause,  // the player paused the game
    Resume, // the game went on after a pause
    End,    // the recording stopped: the window unloaded or the game ended
};

struct RecordedEntry {
    EntryKind kind = EntryKind::Click;
    exam::Control control = exam::Control::Deflect; // for Click, else Deflect
    exam::TimerId timer = exam::TimerId::Ball1;     // for Tick, else Ball1
    std::int64_t timeUs = 0;                         // on the game's clock
    int lineNumber = 0; // 1-based line it was read from; 0 when not read from a file

    static RecordedEntry click(exam::Control control, std::int64_t timeUs)
    {
        return {EntryKind::Click, control, exam::TimerId::Ball1, timeUs, 0};
    }
    static RecordedEntry tick(exam::TimerId timer, std::int64_t timeUs)
    {
        return {EntryKind::Tick, exam::Control::Deflect, timer, timeUs, 0};
    }
    // Answer, Pause, Resume or End.
    static RecordedEntry note(EntryKind kind, std::int64_t timeUs)
    {
        return {kind, exam::Control::Deflect, exam::TimerId::Ball1, timeUs, 0};
    }
};

// The same moment of play: kind, control or timer, and time; where in a
// file each was read does not count.
inline bool samePlay(const RecordedEntry &a, const RecordedEntry &b)
{
    return a.kind == b.kind && a.control == b.control && a.timer == b.timer && a.timeUs == b.timeUs;
}

// The word of a note line ("answered", "paused", "resumed", "ended"); empty
// for Click and Tick, which are events, not notes.
std::string_view noteWord(EntryKind kind);

} // namespace record
