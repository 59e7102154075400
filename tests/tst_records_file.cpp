// The records book and its file: each change applied, the ranking of the
// graduations, the marks of what is new; the file written and read back
// exactly, and each kind of file refused where it goes wrong.

#include "records/records_file.h"

#include <QTest>

#include <algorithm>
#include <limits>

using records::GraduationRecord;
using records::RecordBook;
using records::RecordsFileError;
using Kind = records::RecordsFileError::Kind;

// A book is a column of the read-back table and an error kind a column of the refusal table. QTest
// keeps such cells through Qt's metatype system, so both types have to be declared to it before
// addColumn and QFETCH can name them.
Q_DECLARE_METATYPE(RecordBook)
Q_DECLARE_METATYPE(RecordsFileError::Kind)

namespace {

// The stamp is left at 0 because records::apply gives a graduation its stamp, the number of the
// change that brought it in. The defaults are a valid date and no recording, so a test spells out
// only what it is about.
GraduationRecord graduation(std::int64_t timeUs, int failures, const char *date = "2027-01-03T17:05:00",
                            const char *recording = "")
{
    return {date, timeUs, failures, recording, 0};
}

// A book with every kind of record set, built by its changes.
RecordBook playedBook()
{
    RecordBook book;
    records::apply(book, records::ExaminationStarted{});
    for (int level = 1; level <= records::kLevelCount; ++level) {
        records::apply(book, records::LevelArmed{level});
        // The clear times differ, 1'012'345 for level 1 and 1'024'690 for level 2, so levels
        // exchanged on the way through the file would show.
        records::apply(book, records::LevelCleared{level, 1'000'000 + level * 12'345});
    }
    records::apply(book, records::LevelFailed{3});
    records::apply(book, records::Played{123'456'789});
    // Twelve go in and ten stay. The times fall from 90'000'000 to 79'000'000, so each goes to the
    // front of the list and the two slowest, i = 0 and i = 1, drop off its end. The file's first
    // graduation is therefore i = 11 with 79'000'000, the second 80'000'000 and the last
    // 88'000'000; the refusal rows that touch graduations depend on these times.
    for (int i = 0; i < 12; ++i)
        records::apply(book, records::Graduated{graduation(90'000'000 - i * 1'000'000, i % 3, "2027-01-03T17:05:00",
                                                           i % 2 ? "play-20270103T170500-1.txt" : "")});
    records::apply(book, records::Seen{});
    records::apply(book, records::LastPlay{"play-20270103T170500-77.txt"});
    return book;
}

// Every number at its largest, ten graduations with the longest recording
// names a book takes: the most bytes a records file can hold.
RecordBook largestBook()
{
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    constexpr int kMostCount = std::numeric_limits<int>::max();
    // The fields are set directly, as no practical run of changes would count up to these limits.
    // What the reader checks must then be kept by hand: seenStamp not past changeCount, and the
    // graduations in their ranking order.
    RecordBook book;
    book.changeCount = kMost;
    book.seenStamp = kMost;
    book.totals = {kMostCount, kMostCount, kMost};
    for (records::LevelRecord &level : book.levels)
        level = {kMost, kMostCount, kMostCount, kMostCount, kMost};
    for (int i = 0; i < static_cast<int>(records::kKeptGraduations); ++i) {
        // Times and failures are all equal here, so the date alone ranks these. The digit added
        // gives the days 10 to 19, which works for up to ten graduations.
        const std::string date = "2027-01-1" + std::to_string(i) + "T23:59:59"; // in their order
        book.graduations.push_back({date, kMost, kMostCount, std::string(200, static_cast<char>('a' + i)), kMost});
    }
    book.lastPlay = std::string(200, 'z');
    return book;
}

// Gives the file of playedBook with one line replaced, counted from 1 as RecordsFileError counts.
// The line end is left in place, so the lines after it keep their numbers. The number has to be
// that of a line the file has, and the replacement carries no line end of its own.
std::string withLine(int number, const std::string &replacement)
{
    std::string text = records::serialiseRecords(playedBook());
    std::size_t begin = 0;
    // For number 3 this passes two line ends and leaves begin on the first character of the third
    // line.
    for (int i = 1; i < number; ++i)
        begin = text.find('\n', begin) + 1;
    const std::size_t end = text.find('\n', begin);
    return text.replace(begin, end - begin, replacement);
}

} // namespace

// The tests share no state: each builds the books it needs, so they can run alone or in another
// order. A slot with a partner ending in _data runs once for each row that partner adds.
class RecordsFileTest : public QObject {
    Q_OBJECT

private slots:
    void eachChangeCountsAndMovesTheCounterOn();
    void theTenBestGraduationsAreKeptInTheirOrder();
    void aRecordSetAfterTheWindowWasOpenedIsNew();
    void changesTheFileCouldNotKeepChangeNothingElse();
    void aBookIsReadBackExactly_data();
    void aBookIsReadBackExactly();
    void aFileThatIsNotRightIsRefusedWhereItGoesWrong_data();
    void aFileThatIsNotRightIsRefusedWhereItGoesWrong();
};

void RecordsFileTest::eachChangeCountsAndMovesTheCounterOn()
{
    RecordBook book;
    records::apply(book, records::LevelArmed{2});
    records::apply(book, records::LevelCleared{2, 5'000'000});
    records::apply(book, records::LevelCleared{2, 7'000'000});
    records::apply(book, records::LevelCleared{2, 4'000'000});
    records::apply(book, records::LevelFailed{2});
    records::apply(book, records::Played{9'000'000});
    records::apply(book, records::Played{1'000'000});
    // Changes count levels from 1 but the array counts from 0, so level 2 is found at index 1.
    const records::LevelRecord &two = book.levels.at(1);
    QCOMPARE(two.attempts, 1);
    QCOMPARE(two.clears, 3);
    QCOMPARE(two.failures, 1);
    QCOMPARE(two.bestClearUs, std::optional<std::int64_t>(4'000'000));
    QCOMPARE(two.bestStamp, 4); // the fourth change set it; the slower third did not
    QCOMPARE(book.totals.playedUs, 10'000'000);
    // Seven changes were applied, and the clear that beat nothing counts like the others.
    QCOMPARE(book.changeCount, 7);
    QVERIFY(book.levels.at(0) == records::LevelRecord{});
}

// Pins the ranking: the shorter time first, then the fewer failures, then the earlier date. Only
// the best are kept, while the total goes on counting all.
void RecordsFileTest::theTenBestGraduationsAreKeptInTheirOrder()
{
    RecordBook book;
    QCOMPARE(records::fewestFailures(book), std::nullopt);
    // 5 and 14 share no factor, so i * 5 % 14 takes each value from 0 to 13 once, out of order: 0,
    // 5, 10, 1, 6 and so on. The times are thus 100'000'000 to 113'000'000 without a repeat, and
    // insertion has to sort them.
    for (int i = 0; i < 14; ++i)
        records::apply(book, records::Graduated{graduation(100'000'000 + (i * 5 % 14) * 1'000'000, 5 - i % 5)});
    records::apply(book, records::Graduated{graduation(100'000'000, 0, "2027-01-02T10:00:00")}); // ties the best
    records::apply(book, records::Graduated{graduation(100'000'000, 0, "2027-01-04T10:00:00")});
    QCOMPARE(book.graduations.size(), records::kKeptGraduations);
    QCOMPARE(book.totals.graduations, 16);
    QCOMPARE(book.graduations.at(0).date, "2027-01-02T10:00:00"); // fewer failures, then the earlier date
    QCOMPARE(book.graduations.at(1).date, "2027-01-04T10:00:00");
    // This is i = 0, with the same 100'000'000 as the two before it but five failures. It still
    // ranks ahead of slower ones with fewer failures, since time is compared first.
    QCOMPARE(book.graduations.at(2).failures, 5);
    for (std::size_t i = 1; i < book.graduations.size(); ++i)
        QVERIFY(!records::graduationRanksBefore(book.graduations.at(i), book.graduations.at(i - 1)));
    // The two added last and the eight times from 100'000'000 to 107'000'000 fill the ten places;
    // 108'000'000 and slower have dropped out.
    QCOMPARE(book.graduations.back().timeUs, 107'000'000);
    QCOMPARE(records::fewestFailures(book), std::optional<int>(0));
}

// Newness is a matter of stamps: Seen marks how far the book had come, and a record is new when
// its stamp is later than that mark. A clear that does not beat the best leaves the old stamp, so
// it cannot make the record new again.
void RecordsFileTest::aRecordSetAfterTheWindowWasOpenedIsNew()
{
    RecordBook book;
    records::apply(book, records::LevelCleared{1, 3'000'000});
    records::apply(book, records::Seen{});
    QVERIFY(!records::isNew(book, book.levels.at(0).bestStamp));
    records::apply(book, records::LevelCleared{1, 4'000'000}); // no better: still the old one
    QVERIFY(!records::isNew(book, book.levels.at(0).bestStamp));
    records::apply(book, records::LevelCleared{1, 2'000'000});
    records::apply(book, records::Graduated{graduation(60'000'000, 1)});
    QVERIFY(records::isNew(book, book.levels.at(0).bestStamp));
    QVERIFY(records::isNew(book, book.graduations.front().stamp));
    records::apply(book, records::Seen{});
    QVERIFY(!records::isNew(book, book.levels.at(0).bestStamp));
    QVERIFY(!records::isNew(book, book.graduations.front().stamp));
}

// A change with a value the file could not hold still moves the counter on, which is why
// changeCount ends at 6. The level numbers 0 and 8, the negative time and the last play with a
// path in it leave no other trace.
void RecordsFileTest::changesTheFileCouldNotKeepChangeNothingElse()
{
    RecordBook book;
    records::apply(book, records::LevelArmed{0});
    records::apply(book, records::LevelCleared{8, 1});
    records::apply(book, records::LevelCleared{1, -5});
    records::apply(book, records::LastPlay{"../../etc/passwd"});
    // Without a proper date the graduation is added to the total but not to the list. In the next
    // one only the recording's name is bad, so it is listed with an empty name. Hence two
    // graduations in the total and one in the list, stamped 6.
    records::apply(book, records::Graduated{graduation(5, 0, "yesterday")});
    records::apply(book, records::Graduated{graduation(5, 0, "2027-01-03T17:05:00", "a b")});
    RecordBook expected;
    expected.changeCount = 6;
    expected.totals.graduations = 2;
    expected.graduations.push_back(graduation(5, 0));
    expected.graduations.back().stamp = 6;
    QVERIFY(book == expected);
}

void RecordsFileTest::aBookIsReadBackExactly_data()
{
    QTest::addColumn<RecordBook>("book");
    // Nothing is set, so this row covers the values that may be absent, such as a level's best
    // time and the last play.
    QTest::newRow("a fresh book") << RecordBook{};
    QTest::newRow("every record set, ten graduations") << playedBook();
    RecordBook one;
    records::apply(one, records::Graduated{graduation(1, 0, "2027-12-31T23:59:59", "play-x.txt")});
    QTest::newRow("one graduation, no last play") << one;
    QTest::newRow("the largest book there can be") << largestBook();
}

// Equality of the books shows that no value is lost, and writing the result again shows that the
// same book gives the same bytes.
void RecordsFileTest::aBookIsReadBackExactly()
{
    QFETCH(RecordBook, book);
    const std::string text = records::serialiseRecords(book);
    QVERIFY(text.starts_with("pomuru records 1\n"));
    const auto read = records::parseRecords(text);
    QVERIFY(std::holds_alternative<RecordBook>(read));
    QVERIFY(std::get<RecordBook>(read) == book);
    QCOMPARE(records::serialiseRecords(std::get<RecordBook>(read)), text);
    // Read at once, well within the size a file is refused at unread.
    QVERIFY(text.size() * 4 <= records::kMaxRecordsFileBytes);
    // The first line, changes, totals and last play take one line each, the levels seven and the
    // graduations at most ten: 4 + 7 + 10 = 21.
    QVERIFY(std::count(text.begin(), text.end(), '\n') <= 21);
}

// The line numbers follow the layout of playedBook's file: 1 names the format, 2 holds the
// changes, 3 the totals, 4 to 10 the levels, 11 to 20 the graduations and 21 the last play. A
// change to that layout or to playedBook moves the lines expected here.
void RecordsFileTest::aFileThatIsNotRightIsRefusedWhereItGoesWrong_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<RecordsFileError::Kind>("kind");
    QTest::addColumn<int>("line");

    const std::string good = records::serialiseRecords(playedBook());
    const auto bytes = [](const std::string &s) { return QByteArray::fromStdString(s); };
    QTest::newRow("empty") << QByteArray() << Kind::NotRecords << 1;
    QTest::newRow("another file") << QByteArray("[General]\nlanguage=en\n") << Kind::NotRecords << 1;
    QTest::newRow("a recording") << QByteArray("# pomuru recording 1\n") << Kind::NotRecords << 1;
    // The rest is a good file of version 1, so the version number alone decides the outcome.
    QTest::newRow("a version to come") << bytes("pomuru records 2\n" + good.substr(good.find('\n') + 1))
                                       << Kind::UnknownVersion << 1;
    QTest::newRow("no version") << QByteArray("pomuru records x\n") << Kind::NotRecords << 1;
    // The version is right, but the line is 616 characters long. Too long a first line means the
    // file is not taken for records at all, whereas the same on a later line means damage.
    QTest::newRow("a first line past the bound")
        << bytes("pomuru records 1" + std::string(600, ' ') + "\n") << Kind::NotRecords << 1;
    QTest::newRow("a level out of turn") << bytes(withLine(5, "level 4 best - stamp 0 attempts 0 clears 0 failures 0"))
                                         << Kind::Damaged << 5;
    QTest::newRow("a count that is not one")
        << bytes(withLine(4, "level 1 best 12 stamp 0 attempts -1 clears 0 failures 0")) << Kind::Damaged << 4;
    QTest::newRow("a word too many") << bytes(withLine(3, "totals started 1 graduations 12 played 5 extra"))
                                     << Kind::Damaged << 3;
    QTest::newRow("seen after the last change") << bytes(withLine(2, "changes 3 seen 4")) << Kind::Damaged << 2;
    QTest::newRow("graduations out of their order")
        << bytes(withLine(11, "graduation date 2027-01-03T17:05:00 time 99999999 failures 0 stamp 1 recording -"))
        << Kind::Damaged << 12;
    // A time of 1 keeps the line first in the ranking, which leaves the recording's name as the
    // reason for refusal.
    QTest::newRow("a recording that is a path")
        << bytes(withLine(11, "graduation date 2027-01-03T17:05:00 time 1 failures 0 stamp 1 recording ../x"))
        << Kind::Damaged << 11;
    QTest::newRow("cut short, no end of line") << bytes(good.substr(0, good.size() - 1)) << Kind::Damaged
                                               << static_cast<int>(std::count(good.begin(), good.end(), '\n'));
    QTest::newRow("cut short, no last play")
        << bytes(good.substr(0, good.rfind("last-play"))) << Kind::Damaged
        << static_cast<int>(std::count(good.begin(), good.end(), '\n'));
    QTest::newRow("a line past the bound") << bytes(withLine(3, "totals" + std::string(600, ' '))) << Kind::Damaged
                                           << 3;
    QTest::newRow("a line after the last") << bytes(good + "last-play -\n") << Kind::Damaged
                                           << static_cast<int>(std::count(good.begin(), good.end(), '\n')) + 1;
    std::string endless = good.substr(0, good.rfind("last-play"));
    for (int i = 0; i < 100; ++i)
        endless += "graduation date 2027-01-03T17:05:00 time 99999999 failures 9 stamp 1 recording -\n";
    QTest::newRow("more graduations than ten") << bytes(endless) << Kind::Damaged << 21;
}

void RecordsFileTest::aFileThatIsNotRightIsRefusedWhereItGoesWrong()
{
    QFETCH(QByteArray, text);
    QFETCH(RecordsFileError::Kind, kind);
    QFETCH(int, line);
    const auto read = records::parseRecords(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    // A failed QVERIFY leaves the function, so std::get below is reached only when the variant
    // holds an error and cannot throw.
    QVERIFY(std::holds_alternative<RecordsFileError>(read));
    const RecordsFileError &error = std::get<RecordsFileError>(read);
    QCOMPARE(error.kind, kind);
    QCOMPARE(error.line, line);
}

// No application object is made; the book, its text and the reader work on plain values.
QTEST_APPLESS_MAIN(RecordsFileTest)
#include "tst_records_file.moc"
