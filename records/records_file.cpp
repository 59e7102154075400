// The records file, written and read; see records_file.h.

#include "records/records_file.h"

#include <charconv>
#include <limits>
#include <optional>
#include <sstream>
#include <vector>

namespace records {

namespace {

// Stands in for an empty value, since a line ending in "last-play " would split into one word
// instead of two.
constexpr std::string_view kNone = "-";

std::string optionalWord(const std::string &word) { return word.empty() ? std::string(kNone) : word; }

std::string bestWord(const std::optional<std::int64_t> &us)
{
    return us ? std::to_string(*us) : std::string(kNone);
}

// The words are views into `line` and live no longer than its text. Each single space separates:
// "a  b" gives an empty word in the middle, which matches no key, while one space at the end adds
// nothing.
std::vector<std::string_view> wordsOf(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t end = line.find(' ', at);
        const std::size_t stop = end == std::string_view::npos ? line.size() : end;
        words.push_back(line.substr(at, stop - at));
        at = stop + 1;
    }
    return words;
}

// A count or a time: digits only, no sign, within `T`.
template <typename T> std::optional<T> numberOf(std::string_view word)
{
    // from_chars takes a minus sign itself, so "-0" would pass the test for negative values below.
    if (word.empty() || word.front() == '+' || word.front() == '-')
        return std::nullopt;
    T value{};
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // All of the word must be used, so "12x" is refused; a number too large for `T`, such as
    // 3000000000 for a 32-bit int, comes back as an error in `ec`.
    if (ec != std::errc{} || end != word.data() + word.size() || value < 0)
        return std::nullopt;
    return value;
}

// One line's words, read as "key value key value ..." after its first word.
class LineReader {
public:
    // `from`: the first key's word; 1 after a line's own name.
    explicit LineReader(std::string_view line, std::size_t from = 1) : words(wordsOf(line)), next(from) {}
    std::string_view head() const { return words.empty() ? std::string_view{} : words.front(); }
    // Keys must be asked for in the order they stand in the line: a value is handed out only if
    // its key is the next word, and then both are passed over.
    std::optional<std::string_view> value(std::string_view key)
    {
        if (next + 1 >= words.size() || words[next] != key)
            return fail();
        const std::string_view v = words[next + 1];
        next += 2;
        return v;
    }
    template <typename T> std::optional<T> number(std::string_view key)
    {
        const auto word = value(key);
        // A word that is no number gives none but leaves `ok` true, so the callers test each
        // result as well as complete().
        return word ? numberOf<T>(*word) : std::nullopt;
    }
    // Words left over after the last key make the line incomplete, so an unknown extra field is
    // refused.
    bool complete() const { return ok && next == words.size(); }

private:
    std::optional<std::string_view> fail()
    {
        ok = false;
        return std::nullopt;
    }
    std::vector<std::string_view> words;
    std::size_t next;
    bool ok = true;
};

bool readCounters(LineReader &line, RecordBook &book)
{
    const auto changes = line.number<std::int64_t>("changes");
    const auto seen = line.number<std::int64_t>("seen");
    // Opening the window sets the seen stamp to the count of that moment, so it can never be ahead
    // of the count.
    if (!changes || !seen || *seen > *changes)
        return false;
    book.changeCount = *changes;
    book.seenStamp = *seen;
    return line.complete();
}

bool readTotals(LineReader &line, RecordBook &book)
{
    const auto started = line.number<int>("started");
    const auto graduations = line.number<int>("graduations");
    const auto played = line.number<std::int64_t>("played");
    if (!started || !graduations || !played)
        return false;
    book.totals = {*started, *graduations, *played};
    return line.complete();
}

bool readLevel(LineReader &line, LevelRecord &level)
{
    // Read as a word, not a number, because a level not yet cleared has "-" here.
    const auto best = line.value("best");
    const auto stamp = line.number<std::int64_t>("stamp");
    const auto attempts = line.number<int>("attempts");
    const auto clears = line.number<int>("clears");
    const auto failures = line.number<int>("failures");
    if (!best || !stamp || !attempts || !clears || !failures)
        return false;
    if (*best != kNone) {
        level.bestClearUs = numberOf<std::int64_t>(*best);
        if (!level.bestClearUs)
            return false;
    }
    level.bestStamp = *stamp;
    level.attempts = *attempts;
    level.clears = *clears;
    level.failures = *failures;
    return line.complete();
}

bool readGraduation(LineReader &line, GraduationRecord &graduation)
{
    const auto date = line.value("date");
    const auto time = line.number<std::int64_t>("time");
    const auto failures = line.number<int>("failures");
    const auto stamp = line.number<std::int64_t>("stamp");
    const auto recording = line.value("recording");
    if (!date || !validDate(*date) || !time || !failures || !stamp || !recording)
        return false;
    if (*recording != kNone && !validRecordingName(*recording))
        return false;
    // The views are copied into strings here, as the book outlives the text it was read from. The
    // order is that of GraduationRecord's fields, with the stamp last, not that of the line.
    graduation = {std::string(*date), *time, *failures, *recording == kNone ? "" : std::string(*recording), *stamp};
    return line.complete();
}

bool readLastPlay(std::string_view line, RecordBook &book)
{
    const auto words = wordsOf(line);
    // This line has a name and one value without a key, so its words are counted directly.
    if (words.size() != 2 || (words[1] != kNone && !validRecordingName(words[1])))
        return false;
    book.lastPlay = words[1] == kNone ? "" : std::string(words[1]);
    return true;
}

// The lines after the first, in their order: the counters, the totals, the
// seven levels, the graduations best first, the last play.
class BodyReader {
public:
    explicit BodyReader(RecordBook &book) : book(book) {}

    // Takes the next line and checks it against the step the file has reached. A step moves on
    // even when its line is refused, which does no harm because parseRecords stops at the first
    // refusal.
    bool take(std::string_view text)
    {
        LineReader line(text);
        switch (step) {
        case Step::Counters: {
            step = Step::Totals;
            // "changes" is both the line's name and its first key, so this reader starts at word 0
            // instead of 1.
            LineReader counters(text, 0);
            return line.head() == "changes" && readCounters(counters, book);
        }
        case Step::Totals:
            step = Step::Levels;
            return line.head() == "totals" && readTotals(line, book);
        case Step::Levels:
            return takeLevel(text, line);
        case Step::Graduations:
            // The number of graduations is not written anywhere; the last-play line is what ends
            // them, and there may be none.
            if (line.head() == "last-play") {
                step = Step::End;
                return readLastPlay(text, book);
            }
            return takeGraduation(line);
        case Step::End:
            return false;
        }
        return false;
    }
    bool complete() const { return step == Step::End; }

private:
    bool takeLevel(std::string_view text, LineReader &line)
    {
        const auto words = wordsOf(text);
        const int expected = levelsRead + 1;
        // The number must be the next one due, so a level that is missing, repeated or out of
        // order is refused.
        if (line.head() != "level" || words.size() < 2 || numberOf<int>(words[1]) != expected)
            return false;
        // Cuts off "level" so that the number takes the place of the line's name: "level 3 best -"
        // becomes "3 best -", and reading starts at "best".
        LineReader fields(text.substr(text.find(' ') + 1));
        if (!readLevel(fields, book.levels.at(static_cast<std::size_t>(levelsRead))))
            return false;
        if (++levelsRead == kLevelCount)
            step = Step::Graduations;
        return true;
    }
    bool takeGraduation(LineReader &line)
    {
        if (line.head() != "graduation" || book.graduations.size() >= kKeptGraduations)
            return false;
        GraduationRecord graduation;
        if (!readGraduation(line, graduation))
            return false;
        // Only a strictly better rank is refused: full ties may stand side by side, as
        // enterGraduation keeps them.
        if (!book.graduations.empty() && graduationRanksBefore(graduation, book.graduations.back()))
            return false; // out of their order: not a file this game wrote
        book.graduations.push_back(std::move(graduation));
        return true;
    }

    enum class Step { Counters, Totals, Levels, Graduations, End };
    RecordBook &book;
    Step step = Step::Counters;
    int levelsRead = 0;
};

std::optional<RecordsFileError> checkFirstLine(std::string_view first)
{
    const std::string kind(kRecordsFileKind);
    // The space belongs to the comparison, so a longer word after the kind does not match. substr
    // shortens its count to what is there, so a short line simply compares unequal.
    if (first.substr(0, kind.size() + 1) != kind + " ")
        return RecordsFileError{RecordsFileError::Kind::NotRecords, 1};
    const auto version = numberOf<int>(first.substr(kind.size() + 1));
    if (!version)
        return RecordsFileError{RecordsFileError::Kind::NotRecords, 1};
    if (*version != kRecordsFileVersion)
        return RecordsFileError{RecordsFileError::Kind::UnknownVersion, 1};
    return std::nullopt;
}

} // namespace

// Order and key words must match what BodyReader and the read functions expect; a change on one
// side alone makes the game refuse its own file.
std::string serialiseRecords(const RecordBook &book)
{
    std::ostringstream out;
    out << kRecordsFileKind << ' ' << kRecordsFileVersion << '\n';
    out << "changes " << book.changeCount << " seen " << book.seenStamp << '\n';
    out << "totals started " << book.totals.examinationsStarted << " graduations " << book.totals.graduations
        << " played " << book.totals.playedUs << '\n';
    for (int i = 0; i < kLevelCount; ++i) {
        const LevelRecord &level = book.levels.at(static_cast<std::size_t>(i));
        out << "level " << i + 1 << " best " << bestWord(level.bestClearUs) << " stamp " << level.bestStamp
            << " attempts " << level.attempts << " clears " << level.clears << " failures " << level.failures << '\n';
    }
    // Written as they stand, so the list must already be in rank order or the file is refused when
    // read back.
    for (const GraduationRecord &g : book.graduations)
        out << "graduation date " << g.date << " time " << g.timeUs << " failures " << g.failures << " stamp "
            << g.stamp << " recording " << optionalWord(g.recording) << '\n';
    out << "last-play " << optionalWord(book.lastPlay) << '\n';
    return out.str();
}

std::variant<RecordBook, RecordsFileError> parseRecords(std::string_view text)
{
    RecordBook book;
    BodyReader body(book);
    int number = 0;
    // Holds `number` by reference, so the error names the line reached when it is called, not when
    // it was made.
    const auto damaged = [&number] { return RecordsFileError{RecordsFileError::Kind::Damaged, number}; };
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // The limits come before the line is looked at, so its words are never split when it is
        // too long. A first line past the limit counts as no records file at all.
        if (static_cast<std::size_t>(number) > kMaxRecordsLines || line.size() > kMaxRecordsLineLength)
            return number == 1 ? RecordsFileError{RecordsFileError::Kind::NotRecords, 1} : damaged();
        // Each line, the last one too, must end in a newline. Otherwise a file cut off inside the
        // last recording name could pass for whole.
        if (end == std::string_view::npos)
            return number == 1 ? RecordsFileError{RecordsFileError::Kind::NotRecords, 1} : damaged(); // cut short
        text.remove_prefix(end + 1);
        if (number == 1) {
            if (auto wrong = checkFirstLine(line))
                return *wrong;
        } else if (!body.take(line)) {
            return damaged();
        }
    }
    if (number == 0)
        return RecordsFileError{RecordsFileError::Kind::NotRecords, 1};
    if (!body.complete())
        return RecordsFileError{RecordsFileError::Kind::Damaged, number + 1};
    return book;
}

} // namespace records
