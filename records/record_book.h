#pragma once
// What the game keeps of the player's examinations from one sitting to the
// next: each level's best, the ten best graduations, the totals. A book is
// changed only by the changes the keeper reports, applied one at a time to
// the freshest book on disk, so two games running at once lose nothing of
// each other's. Every change moves the book's counter on; a record set by a
// change remembers the count it was set at, so the records window can mark
// what is new since it was last opened.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace records {

inline constexpr int kLevelCount = 7;
inline constexpr std::size_t kKeptGraduations = 10;

struct LevelRecord {
    std::optional<std::int64_t> bestClearUs; // time in play of the best clear
    int attempts = 0;                        // each arming by 確認
    int clears = 0;
    int failures = 0;
    std::int64_t bestStamp = 0; // the change that set the best clear
    friend bool operator==(const LevelRecord &, const LevelRecord &) = default;
};

struct GraduationRecord {
    std::string date;         // local time, "2027-01-03T17:05:00"
    std::int64_t timeUs = 0;  // the sum of its levels' times, failed attempts included
    int failures = 0;
    std::string recording;    // a file name in the recordings directory; may be empty
    std::int64_t stamp = 0;   // the change that entered it into the ten
    friend bool operator==(const GraduationRecord &, const GraduationRecord &) = default;
};

struct Totals {
    int examinationsStarted = 0;
    int graduations = 0;
    std::int64_t playedUs = 0; // time the levels were in play
    friend bool operator==(const Totals &, const Totals &) = default;
};

struct RecordBook {
    std::array<LevelRecord, kLevelCount> levels{};
    std::vector<GraduationRecord> graduations; // at most ten, best first (graduationRanksBefore)
    Totals totals;
    std::string lastPlay;         // the recording of the last play; may be empty
    std::int64_t changeCount = 0; // changes applied so far
    std::int64_t seenStamp = 0;   // changeCount when the records window was last opened
    friend bool operator==(const RecordBook &, const RecordBook &) = default;
};

// The changes, one struct each. Levels are 1..7.
struct ExaminationStarted {};
struct LevelArmed { int level = 1; };
struct LevelCleared { int level = 1; std::int64_t timeUs = 0; };
struct LevelFailed { int level = 1; };
struct Graduated { GraduationRecord graduation; }; // its stamp is set by apply()
struct Played { std::int64_t timeUs = 0; };
struct LastPlay { std::string recording; };
struct Seen {};
using RecordChange =
    std::variant<ExaminationStarted, LevelArmed, LevelCleared, LevelFailed, Graduated, Played, LastPlay, Seen>;

// Applies one change and moves changeCount on. A change that names a level
// out of range, a negative time or a recording name that is not one of ours
// (validRecordingName) still counts, but changes nothing else.
void apply(RecordBook &book, const RecordChange &change);

// The ranking of the graduations: the shorter time first; at equal times
// fewer failures, then the earlier date.
bool graduationRanksBefore(const GraduationRecord &a, const GraduationRecord &b);

// The fewest failures of the graduations kept, none without one.
std::optional<int> fewestFailures(const RecordBook &book);

// A record set after the records window was last opened.
inline bool isNew(const RecordBook &book, std::int64_t stamp) { return stamp > book.seenStamp; }

// A recording's file name as the game makes them: a plain name of letters,
// digits, '.', '-' and '_', not starting with '.', never a path.
bool validRecordingName(std::string_view name);
// A date as the records keep it: "YYYY-MM-DDTHH:MM:SS".
bool validDate(std::string_view date);

} // namespace records
