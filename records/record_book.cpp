// The book changed by one change at a time; see record_book.h.

#include "records/record_book.h"

#include <algorithm>
#include <cctype>

namespace records {

namespace {

// Levels run from 1, slots from 0: level 7 is slot 6. Any other number gives null, which each
// caller tests before it counts.
LevelRecord *levelOf(RecordBook &book, int level)
{
    if (level < 1 || level > kLevelCount)
        return nullptr;
    return &book.levels.at(static_cast<std::size_t>(level - 1));
}

void enterGraduation(RecordBook &book, GraduationRecord graduation)
{
    // Counted before the checks, so the total can exceed the number of graduations kept.
    ++book.totals.graduations;
    // A bad name costs the graduation its recording, not its place in the ranking.
    if (!graduation.recording.empty() && !validRecordingName(graduation.recording))
        graduation.recording.clear();
    if (!validDate(graduation.date) || graduation.timeUs < 0 || graduation.failures < 0)
        return; // counted, but nothing the file could keep
    graduation.stamp = book.changeCount;
    auto &kept = book.graduations;
    // upper_bound puts a full tie behind the entries already there, so the list stays sorted and
    // the older one keeps its rank. An eleventh entry is cut just below.
    kept.insert(std::upper_bound(kept.begin(), kept.end(), graduation, graduationRanksBefore), graduation);
    if (kept.size() > kKeptGraduations)
        kept.resize(kKeptGraduations);
}

struct Applier {
    RecordBook &book;

    void operator()(const ExaminationStarted &) const { ++book.totals.examinationsStarted; }
    void operator()(const LevelArmed &c) const
    {
        if (LevelRecord *r = levelOf(book, c.level))
            ++r->attempts;
    }
    void operator()(const LevelCleared &c) const
    {
        LevelRecord *r = levelOf(book, c.level);
        // A negative time drops the whole clear, its count too.
        if (!r || c.timeUs < 0)
            return;
        ++r->clears;
        // An equal time does not replace the best, so the old stamp stays and the record is not
        // marked new again.
        if (!r->bestClearUs || c.timeUs < *r->bestClearUs) {
            r->bestClearUs = c.timeUs;
            r->bestStamp = book.changeCount;
        }
    }
    void operator()(const LevelFailed &c) const
    {
        if (LevelRecord *r = levelOf(book, c.level))
            ++r->failures;
    }
    void operator()(const Graduated &c) const { enterGraduation(book, c.graduation); }
    void operator()(const Played &c) const
    {
        if (c.timeUs > 0)
            book.totals.playedUs += c.timeUs;
    }
    void operator()(const LastPlay &c) const
    {
        // An empty name is taken and clears the last play; a malformed one leaves the earlier name
        // standing.
        if (c.recording.empty() || validRecordingName(c.recording))
            book.lastPlay = c.recording;
    }
    // Seen is itself a change: at count 11 it makes both numbers 12, so stamps up to 12 are old
    // and the next, 13, is new.
    void operator()(const Seen &) const { book.seenStamp = book.changeCount; }
};

} // namespace

void apply(RecordBook &book, const RecordChange &change)
{
    // The counter moves before the visit because the handlers stamp records with it.
    ++book.changeCount;
    std::visit(Applier{book}, change);
}

bool graduationRanksBefore(const GraduationRecord &a, const GraduationRecord &b)
{
    if (a.timeUs != b.timeUs)
        return a.timeUs < b.timeUs;
    if (a.failures != b.failures)
        return a.failures < b.failures;
    // Dates of one fixed shape, largest unit first, sort as text in order of time.
    return a.date < b.date;
}

std::optional<int> fewestFailures(const RecordBook &book)
{
    if (book.graduations.empty())
        return std::nullopt;
    return std::min_element(book.graduations.begin(), book.graduations.end(),
                            [](const GraduationRecord &a, const GraduationRecord &b) {
                                return a.failures < b.failures;
                            })
        ->failures;
}

bool validRecordingName(std::string_view name)
{
    constexpr std::size_t kLongestName = 200;
    // Refusing a leading dot also rules out "." and "..".
    if (name.empty() || name.size() > kLongestName || name.front() == '.')
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // The cast matters: isalnum is undefined for a negative char. Spaces fail here, which the
        // records file relies on, as it splits its lines at them.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
    });
}

bool validDate(std::string_view date)
{
    constexpr std::string_view kShape = "0000-00-00T00:00:00";
    if (date.size() != kShape.size())
        return false;
    for (std::size_t i = 0; i < date.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(date[i])) != 0;
        // A '0' in the shape stands for any digit, every other character for itself. The shape is
        // checked, not the calendar: month 13 passes.
        if (kShape[i] == '0' ? !digit : date[i] != kShape[i])
            return false;
    }
    return true;
}

} // namespace records
