// The recording file: what the writer puts down, the reader gets back, and
// what the reader refuses of a file that is not a recording.

#include "record/entry_sequence.h"
#include "record/recording_reader.h"
#include "record/recording_writer.h"

#include <QTest>

#include <istream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

using record::EntryKind;
using record::RecordedEntry;
using Entries = std::vector<RecordedEntry>;

// Table columns hold their values in QVariant, so both types must be known to the meta-type system
// before addColumn and QFETCH can use them. The macro has to stand at global scope, outside the
// namespace below.
Q_DECLARE_METATYPE(RecordedEntry)
Q_DECLARE_METATYPE(Entries)

namespace {

using exam::Control;
using exam::TimerId;

RecordedEntry click(Control c, std::int64_t us) { return RecordedEntry::click(c, us); }
RecordedEntry tick(TimerId t, std::int64_t us) { return RecordedEntry::tick(t, us); }
RecordedEntry note(EntryKind k, std::int64_t us) { return RecordedEntry::note(k, us); }
// Gives an expected entry the line the reader should report for it. Entries made without it are
// compared by samePlay alone, or with a line worked out from their index.
RecordedEntry at(RecordedEntry e, int line)
{
    e.lineNumber = line;
    return e;
}

const std::string kHeader = "# pomuru recording 1\n";

// Copies by length and not up to a NUL, so text holding a zero byte comes through whole.
QByteArray bytes(const std::string &s) { return QByteArray(s.data(), qsizetype(s.size())); }
// Borrows the array's bytes without copying them, so the array must outlive the view.
std::string_view view(const QByteArray &b) { return {b.constData(), std::size_t(b.size())}; }

// The same reader given the bytes a few at a time, as a slow pipe would.
record::ReadResult readInPieces(std::string_view text, std::size_t piece)
{
    record::RecordingReader reader;
    while (!text.empty()) {
        // The last piece may be shorter: 10 bytes in pieces of 7 go in as 7 and 3. Empty text
        // feeds nothing and goes straight to finish().
        const std::size_t n = std::min(piece, text.size());
        reader.feed(text.substr(0, n));
        text.remove_prefix(n);
    }
    // Until this call the reader cannot know that no more is coming, so a last line without a
    // newline is settled here.
    return reader.finish();
}

// Serves as the failure message and as the comparison in readEveryWay: equal descriptions mean the
// same refused line and reason, or the same number of entries.
QString describe(const record::ReadResult &r)
{
    if (r.error)
        return QStringLiteral("refused at line %1: %2").arg(r.error->lineNumber).arg(QString::fromStdString(r.error->reason));
    return QStringLiteral("%1 entries").arg(r.entries.size());
}

// What the reader makes of text read whole, and whether reading it from a
// stream or a few bytes at a time (as a slow pipe gives them) differs.
struct EveryWay {
    record::ReadResult whole;
    QString disagreement; // empty when every way gave the same
};

EveryWay readEveryWay(std::string_view text)
{
    EveryWay r{record::readRecording(text), {}};
    std::istringstream in{std::string(text)};
    // Single bytes put a break at every possible place, such as between CR and LF. The header is
    // 21 bytes, so pieces of 7 end exactly with it, and later lines are cut wherever their lengths
    // happen to fall.
    const record::ReadResult others[] = {record::readRecording(in), readInPieces(text, 1), readInPieces(text, 7)};
    for (const record::ReadResult &other : others) {
        bool same = describe(other) == describe(r.whole);
        // Entries are compared only once the descriptions agree; for two readings without an error
        // that means equal counts, so the index is valid in both.
        for (std::size_t i = 0; same && i < r.whole.entries.size(); ++i)
            same = record::samePlay(r.whole.entries[i], other.entries[i])
                && r.whole.entries[i].lineNumber == other.entries[i].lineNumber;
        if (!same)
            r.disagreement = describe(other) + " read another way, " + describe(r.whole) + " whole";
    }
    return r;
}

// A stream that never ends: its first line, then `unit` over and over.
class EndlessBuffer : public std::streambuf {
public:
    EndlessBuffer(std::string first, const std::string &unit) : current(std::move(first))
    {
        // Repeats whole units until there are at least 4096 bytes, so no line is cut where a block
        // begins again: the 22 bytes of "tick Timer1 # at 7 us\n" go in 187 times and make 4114.
        // The unit must not be empty, or this would never end.
        while (more.size() < 4096)
            more += unit;
    }
    // Counts what was offered to the stream, block by block, which can be more than the reader
    // consumed. The tests bound it to show that reading stopped.
    std::size_t handedOut = 0;

protected:
    // Called when the stream has used up its bytes. The first call gives the opening line and
    // later ones the repeated block; end of file is never returned, so the reader has to stop by
    // its own limits.
    int_type underflow() override
    {
        // A count above zero also means that the first line has been given, which relies on that
        // line not being empty.
        if (handedOut > 0)
            current = more;
        handedOut += current.size();
        // The pointers are set again each time, because the last block was read to its end and the
        // assignment above may have moved the string's storage.
        setg(current.data(), current.data(), current.data() + current.size());
        return traits_type::to_int_type(current.front());
    }

private:
    std::string current;
    std::string more;
};

// A stream whose device fails after its first bytes.
class FailingBuffer : public std::streambuf {
protected:
    int_type underflow() override
    {
        // The second call throws, as a device failing in the middle of a read would, in place of
        // returning end of file.
        if (given)
            throw std::runtime_error("the disk went away");
        given = true;
        setg(text.data(), text.data(), text.data() + text.size());
        return traits_type::to_int_type(text.front());
    }

private:
    std::string text = kHeader + "click hajime    # at 5 us\nclick Comm";
    bool given = false;
};

} // namespace

// Slots ending in _data fill the table for the slot of the same name. Rows of text go through
// readEveryWay, so one row checks four readings: whole, from a stream, and in pieces of 1 and 7
// bytes.
class RecordingFile : public QObject {
    Q_OBJECT

private slots:
    void formatsTheDocumentedLines_data();
    void formatsTheDocumentedLines();
    void readsBackWhatWasWritten_data();
    void readsBackWhatWasWritten();
    void readsWhatAPlayerMightHaveEdited_data();
    void readsWhatAPlayerMightHaveEdited();
    void refusesWhatIsNotARecording_data();
    void refusesWhatIsNotARecording();
    void writerRefusesWhatAReaderWould_data();
    void writerRefusesWhatAReaderWould();
    void writerStopsWhenTheFileIsFull();
    void endlessStreamsAreReadNoFurtherThanTheBounds();
    void aFailingStreamIsRefusedNotThrown();
    void aStreamSetToThrowIsReadAndLeftAlone();
};

void RecordingFile::formatsTheDocumentedLines_data()
{
    QTest::addColumn<RecordedEntry>("entry");
    QTest::addColumn<QByteArray>("line");
    // Events are padded to 16 characters so that the comments line up: "click Command3" has 14 and
    // gets 2 spaces, "click owari" has 11 and gets 5. Notes start with their # and are not padded.
    QTest::newRow("longest control") << click(Control::Confirm, 4101998) << QByteArray("click Command3  # at 4101998 us");
    QTest::newRow("shortest control") << click(Control::Quit, 0) << QByteArray("click owari     # at 0 us");
    QTest::newRow("tick") << tick(TimerId::Bug, 4036202) << QByteArray("tick Timer5     # at 4036202 us");
    QTest::newRow("answer") << note(EntryKind::Answer, 4020577) << QByteArray("# answered at 4020577 us");
    QTest::newRow("pause") << note(EntryKind::Pause, 6000000) << QByteArray("# paused at 6000000 us");
    QTest::newRow("resume") << note(EntryKind::Resume, 9500000) << QByteArray("# resumed at 9500000 us");
    // The latest time allowed: 24 × 3600 × 1,000,000 us.
    QTest::newRow("end of a day's play") << note(EntryKind::End, record::kMaxTimeUs)
                                         << QByteArray("# ended at 86400000000 us");
}

void RecordingFile::formatsTheDocumentedLines()
{
    QFETCH(RecordedEntry, entry);
    QFETCH(QByteArray, line);
    QCOMPARE(bytes(record::formatLine(entry)), line);
    // headerLine() comes without a newline, unlike kHeader.
    QCOMPARE(bytes(record::headerLine()), QByteArray("# pomuru recording 1"));
}

void RecordingFile::readsBackWhatWasWritten_data()
{
    QTest::addColumn<Entries>("entries");
    // No entries is still a valid recording, made of the first line alone.
    QTest::newRow("nothing played") << Entries{};
    QTest::newRow("closed at once") << Entries{note(EntryKind::End, 812345)};
    QTest::newRow("a level begun") << Entries{
        click(Control::StartOver, 2140311), note(EntryKind::Answer, 4020577), click(Control::Confirm, 4101998),
        note(EntryKind::Answer, 5000001),   tick(TimerId::Ball1, 5015626),    tick(TimerId::Examiner, 5015626),
        click(Control::Deflect, 5020000),   tick(TimerId::Ball1, 5031251),    note(EntryKind::End, 6000000)};
    Entries every;
    std::int64_t us = 0;
    // The time is raised before it is used, so the first control is at 15625 us and the second at
    // 31250.
    for (const Control c : exam::kControls)
        every.push_back(click(c, us += 15625));
    // Equal times are in order; a time is refused only when it goes below the one before.
    for (const TimerId t : exam::kTimers)
        every.push_back(tick(t, us)); // all due in the same microsecond
    QTest::newRow("every control and timer") << every;
    // A pause may last no time at all (both at 20 us) or an hour, and the end may come while the
    // game is still paused.
    QTest::newRow("paused and resumed") << Entries{
        click(Control::Erase, 10), note(EntryKind::Pause, 20), note(EntryKind::Resume, 20),
        tick(TimerId::Ball2, 21), note(EntryKind::Pause, 30), note(EntryKind::Resume, 3'600'000'000),
        note(EntryKind::Pause, 3'600'000'001), note(EntryKind::End, 3'600'000'002)};
    // Both ends of the allowed range are included, and an answer and the end may share the last
    // microsecond.
    QTest::newRow("the whole day") << Entries{tick(TimerId::Ceiling, 0), note(EntryKind::Answer, record::kMaxTimeUs),
                                             note(EntryKind::End, record::kMaxTimeUs)};
}

void RecordingFile::readsBackWhatWasWritten()
{
    QFETCH(Entries, entries);
    const std::optional<std::string> text = record::writeRecording(entries);
    QVERIFY(text);
    QVERIFY(text->starts_with(kHeader));
    // One newline for the first line and one for each entry, so the last line is ended as well.
    QCOMPARE(std::count(text->begin(), text->end(), '\n'), qsizetype(entries.size() + 1));

    const EveryWay read = readEveryWay(*text);
    QVERIFY2(read.disagreement.isEmpty(), qPrintable(read.disagreement));
    const record::ReadResult &back = read.whole;
    QVERIFY2(!back.error, qPrintable(describe(back)));
    QCOMPARE(back.entries.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QVERIFY2(record::samePlay(back.entries[i], entries[i]), qPrintable(QString::number(i)));
        QCOMPARE(back.entries[i].lineNumber, int(i) + 2);
    }
    // Writing what was read gives the same bytes again, so nothing is lost or altered on the way,
    // the padding included.
    QVERIFY(record::writeRecording(back.entries) == text);
}

void RecordingFile::readsWhatAPlayerMightHaveEdited_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Entries>("entries");
    // Expected of several rows that differ only in spacing, zeros or line ends: those must change
    // neither the entries nor their lines.
    const Entries two{at(click(Control::StartOver, 5), 2), at(note(EntryKind::Answer, 9), 3)};
    QTest::newRow("CR LF line ends") << QByteArray("# pomuru recording 1\r\nclick hajime # at 5 us\r\n# answered at 9 us\r\n")
                                     << two;
    QTest::newRow("no newline at the end") << QByteArray("# pomuru recording 1\nclick hajime # at 5 us\n# answered at 9 us")
                                           << two;
    QTest::newRow("spaces and tabs") << QByteArray("  #  pomuru\trecording  1 \n\tclick  hajime\t#at\t5  us \n #answered at 9 us\t\n")
                                     << two;
    QTest::newRow("blank lines") << QByteArray("# pomuru recording 1\n\n   \nclick hajime # at 5 us\r\n\t\n# answered at 9 us\n\n")
                                 << Entries{at(click(Control::StartOver, 5), 4), at(note(EntryKind::Answer, 9), 6)};
    QTest::newRow("leading zeros") << QByteArray("# pomuru recording 01\nclick hajime # at 0005 us\n# answered at 09 us\n")
                                   << two;
    // A recording need not have an end note, nor a pause its resume.
    QTest::newRow("cut off while paused, without its end")
        << QByteArray("# pomuru recording 1\ntick Timer2 # at 7 us\n# paused at 7 us\n")
        << Entries{at(tick(TimerId::Ball2, 7), 2), at(note(EntryKind::Pause, 7), 3)};
    // Quitting is the click that is allowed during a pause; the rows of refusals have Command1
    // turned down in the same place.
    QTest::newRow("quit while paused")
        << QByteArray("# pomuru recording 1\n# paused at 7 us\nclick owari # at 8 us\n")
        << Entries{at(note(EntryKind::Pause, 7), 2), at(click(Control::Quit, 8), 3)};
    QTest::newRow("ended while paused") << QByteArray("# pomuru recording 1\n# paused at 7 us\n# ended at 8 us\n\n")
                                        << Entries{at(note(EntryKind::Pause, 7), 2), at(note(EntryKind::End, 8), 3)};
    // 12 + 234 + 9 bytes and the CR: 256.
    QTest::newRow("a line of the longest length")
        << QByteArray("# pomuru recording 1\nclick hajime" + QByteArray(234, ' ') + "# at 5 us\r\n")
        << Entries{at(click(Control::StartOver, 5), 2)};
    // The first newline ends the header and the others end blank lines, which makes exactly
    // kMaxLines lines. The last newline does not begin another one.
    QTest::newRow("as many lines as a file may hold")
        << QByteArray("# pomuru recording 1") + QByteArray(record::kMaxLines, '\n') << Entries{};
}

void RecordingFile::readsWhatAPlayerMightHaveEdited()
{
    QFETCH(QByteArray, text);
    QFETCH(Entries, entries);
    const EveryWay read = readEveryWay(view(text));
    QVERIFY2(read.disagreement.isEmpty(), qPrintable(read.disagreement));
    const record::ReadResult &r = read.whole;
    QVERIFY2(!r.error, qPrintable(describe(r)));
    QCOMPARE(r.entries.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QVERIFY(record::samePlay(r.entries[i], entries[i]));
        // Checked apart from samePlay, which compares the play and says nothing of where the line
        // stood.
        QCOMPARE(r.entries[i].lineNumber, entries[i].lineNumber);
    }
}

void RecordingFile::refusesWhatIsNotARecording_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");
    const QByteArray h = bytes(kHeader);

    // The first line.
    QTest::newRow("empty file") << QByteArray() << 1 << "empty file";
    QTest::newRow("a bare script") << QByteArray("click hajime\n") << 1 << "not a pomuru recording";
    // Blank lines are skipped further down but not here: the header must be the very first line.
    QTest::newRow("first line blank") << QByteArray("\n# pomuru recording 1\n") << 1 << "not a pomuru recording";
    QTest::newRow("misspelt name") << QByteArray("# pomru recording 1\n") << 1 << "not a pomuru recording";
    QTest::newRow("name without its comment mark") << QByteArray("pomuru recording 1\n") << 1 << "not a pomuru recording";
    QTest::newRow("no version") << QByteArray("# pomuru recording\n") << 1 << "VERSION";
    QTest::newRow("more after the version") << QByteArray("# pomuru recording 1 beta\n") << 1 << "VERSION";
    QTest::newRow("a later version") << QByteArray("# pomuru recording 3\n") << 1 << "format version 3; this game reads versions 1 to 2";
    QTest::newRow("version 0") << QByteArray("# pomuru recording 0\n") << 1 << "format version 0; this game reads versions 1 to 2";
    // The number does not fit in 64 bits, so the message has to repeat its digits as written and
    // not a wrapped value.
    QTest::newRow("version overflows") << QByteArray("# pomuru recording 99999999999999999999\n") << 1
                                       << "format version 99999999999999999999;";
    QTest::newRow("version not a number") << QByteArray("# pomuru recording one\n") << 1 << "'one' is not a version number";
    QTest::newRow("negative version") << QByteArray("# pomuru recording -1\n") << 1 << "'-1' is not a version number";

    // Events.
    QTest::newRow("unknown event") << h + "click hajime # at 1 us\njump Command1 # at 2 us\n" << 3 << "unknown event 'jump'";
    QTest::newRow("unknown control") << h + "click Command4 # at 1 us\n" << 2 << "unknown control 'Command4'";
    QTest::newRow("control in lower case") << h + "click command1 # at 1 us\n" << 2 << "unknown control 'command1'";
    QTest::newRow("unknown timer") << h + "tick Timer6 # at 1 us\n" << 2 << "unknown timer 'Timer6'";
    QTest::newRow("a word too many") << h + "click hajime now # at 1 us\n" << 2 << "expected 'click NAME'";
    // Words from hand-written scripts get a reason of their own instead of "unknown event", with
    // or without a time.
    QTest::newRow("a script's run") << h + "run 16 # at 5 us\n" << 2 << "'run MS' belongs to hand-written scripts";
    QTest::newRow("a script's run without time") << h + "run 16\n" << 2 << "'run MS' belongs to hand-written scripts";
    QTest::newRow("a script's pause") << h + "pause 100 # at 5 us\n" << 2 << "'pause MS' belongs to hand-written scripts";

    // Times.
    QTest::newRow("click without its time") << h + "click hajime\n" << 2 << "a click without its time";
    QTest::newRow("tick with an empty comment") << h + "tick Timer1 #\n" << 2 << "a tick without its time";
    QTest::newRow("'at' without a number") << h + "tick Timer1 # at\n" << 2 << "a tick without its time";
    QTest::newRow("number without 'at'") << h + "tick Timer1 # 5 us\n" << 2 << "a tick without its time";
    QTest::newRow("no unit") << h + "click hajime # at 5\n" << 2 << "without its unit 'us'";
    QTest::newRow("milliseconds") << h + "click hajime # at 5 ms\n" << 2 << "unit is 'ms'";
    QTest::newRow("unit glued on") << h + "click hajime # at 5us\n" << 2 << "'5us' is not a whole number";
    QTest::newRow("fraction") << h + "click hajime # at 5.5 us\n" << 2 << "'5.5' is not a whole number";
    QTest::newRow("negative") << h + "click hajime # at -5 us\n" << 2 << "'-5' is not a whole number";
    QTest::newRow("plus sign") << h + "click hajime # at +5 us\n" << 2 << "'+5' is not a whole number";
    // This is 2 to the power 64, one more than an unsigned 64-bit number holds; simple arithmetic
    // would wrap it round to 0 and accept it.
    QTest::newRow("overflows 64 bits") << h + "click hajime # at 18446744073709551616 us\n" << 2 << "too large a number";
    // One microsecond over the day; the day itself is accepted in the tables above.
    QTest::newRow("beyond a day") << h + "click hajime # at 86400000001 us\n" << 2 << "beyond a day";
    QTest::newRow("goes backwards") << h + "click hajime # at 10 us\n\ntick Timer1 # at 9 us\n" << 4
                                    << "time 9 us goes back before 10 us";
    QTest::newRow("note goes backwards") << h + "click hajime # at 10 us\n# answered at 3 us\n" << 3 << "goes back";
    QTest::newRow("garbage after the time") << h + "click hajime # at 5 us please\n" << 2 << "unexpected 'please'";
    QTest::newRow("a second comment") << h + "click hajime # at 5 us # at 6 us\n" << 2 << "unexpected '#'";
    QTest::newRow("garbage after a note's time") << h + "# answered at 5 us twice\n" << 2 << "unexpected 'twice'";

    // Notes.
    QTest::newRow("answer without its time") << h + "# answered\n" << 2 << "'answered' without its time";
    QTest::newRow("answer with 'at' only") << h + "# answered at\n" << 2 << "'answered' without its time";
    QTest::newRow("unknown note") << h + "# closed at 5 us\n" << 2 << "unknown note 'closed'";
    // A comment is read as a note, so free remarks are refused, even on a line of their own.
    QTest::newRow("a free comment") << h + "click hajime # at 5 us\n  # well played\n" << 3 << "unknown note 'well'";
    QTest::newRow("a second first line") << h + "# pomuru recording 1\n" << 2 << "unknown note 'pomuru'";
    QTest::newRow("empty comment") << h + "#\n" << 2 << "an empty comment";
    QTest::newRow("a time alone") << h + "# at 5 us\n" << 2 << "a time without its event";

    // Pauses and the end.
    QTest::newRow("resume without a pause") << h + "# resumed at 5 us\n" << 2 << "a resume without a pause";
    QTest::newRow("resumed twice") << h + "# paused at 5 us\n# resumed at 6 us\n# resumed at 7 us\n" << 4 << "a resume without a pause";
    QTest::newRow("paused twice") << h + "# paused at 5 us\n# paused at 6 us\n" << 3 << "already paused";
    QTest::newRow("click while paused") << h + "# paused at 5 us\nclick Command1 # at 6 us\n" << 3 << "a click while the game is paused";
    QTest::newRow("tick while paused") << h + "# paused at 5 us\ntick Timer1 # at 6 us\n" << 3 << "a tick while the game is paused";
    QTest::newRow("answer while paused") << h + "# paused at 5 us\n# answered at 6 us\n" << 3 << "an answer while the game is paused";
    QTest::newRow("play after the end") << h + "# ended at 5 us\nclick hajime # at 6 us\n" << 3 << "nothing may follow the end";
    // A blank line may follow the end but no entry may, not even another end at the same time.
    QTest::newRow("two ends") << h + "# ended at 5 us\n\n# ended at 5 us\n" << 4 << "nothing may follow the end";

    // Bytes that have no place in a recording.
    QTest::newRow("NUL byte") << h + QByteArray("click ha\0jime # at 1 us\n", 24) << 2 << "a NUL byte at column 9";
    // Columns count from 1, and the text before the stray byte has 22 characters, so the byte is
    // at 23.
    QTest::newRow("invalid UTF-8") << h + "click hajime # at 1 us\xff\n" << 2 << "byte 0xff at column 23";
    // These bytes are valid UTF-8 and are refused all the same, because a recording holds ASCII
    // alone.
    QTest::newRow("well-formed UTF-8 all the same") << h + "# 答え at 1 us\n" << 2 << "plain ASCII";
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf# pomuru recording 1\n") << 1 << "byte 0xef at column 1";
    QTest::newRow("a CR inside a line") << h + "click hajime\r# at 1 us\n" << 2 << "control character 0x0d at column 13";
    // One CR just before the newline belongs to the line end; the one before that is a stray
    // control character.
    QTest::newRow("two CRs at the end") << h + "click hajime # at 1 us\r\r\n" << 2 << "control character 0x0d";
    QTest::newRow("form feed") << h + "\f\n" << 2 << "control character 0x0c";
    QTest::newRow("DEL") << h + "\x7f\n" << 2 << "control character 0x7f";

    // Bounds.
    QTest::newRow("a line too long") << h + "click hajime" + QByteArray(300, ' ') + "# at 1 us\n" << 2
                                     << "a line longer than 256 bytes";
    // 12 + 235 + 9 bytes and the CR make 257, one more than the longest line accepted above; the
    // CR counts towards the length.
    QTest::newRow("one byte too long") << h + "click hajime" + QByteArray(235, ' ') + "# at 5 us\r\n" << 2
                                       << "a line longer than 256 bytes";
    QTest::newRow("a first line too long") << "# pomuru recording 1" + QByteArray(237, ' ') + "\n" << 1
                                           << "a line longer than 256 bytes";
    // There is no newline to end this line, so its length must be checked without waiting for one.
    QTest::newRow("a last line too long, unended") << h + "click hajime # at 1 us\n" + QByteArray(257, 'x') << 3 << "a line longer than 256 bytes";
    // The header and kMaxLines blank lines are one line too many, and the refusal names that first
    // line over the limit.
    QTest::newRow("too many lines") << h + QByteArray(record::kMaxLines, '\n') << record::kMaxLines + 1
                                    << "more than 4000000 lines";
    // The header and kMaxLines - 1 blanks fill the file, so the click is the line too many
    // although no newline ends it.
    QTest::newRow("too many lines, the last unended")
        << h + QByteArray(record::kMaxLines - 1, '\n') + "click hajime # at 1 us" << record::kMaxLines + 1
        << "more than 4000000 lines";
}

void RecordingFile::refusesWhatIsNotARecording()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QString, reason);
    const EveryWay read = readEveryWay(view(text));
    QVERIFY2(read.disagreement.isEmpty(), qPrintable(read.disagreement));
    const record::ReadResult &r = read.whole;
    QVERIFY2(r.error, qPrintable(describe(r)));
    // A refused file gives no entries at all, not the ones read before the error, so a caller
    // cannot play half a recording.
    QVERIFY(r.entries.empty());
    QCOMPARE(r.error->lineNumber, line);
    // The tables hold just a part of the reason, while the line number must match exactly.
    QVERIFY2(QString::fromStdString(r.error->reason).contains(reason), qPrintable(describe(r)));
}

void RecordingFile::writerRefusesWhatAReaderWould_data()
{
    QTest::addColumn<Entries>("before");
    QTest::addColumn<RecordedEntry>("entry");
    QTest::addColumn<QString>("reason");
    QTest::newRow("back in time") << Entries{click(Control::StartOver, 10)} << tick(TimerId::Ball1, 9) << "goes back";
    QTest::newRow("beyond a day") << Entries{} << click(Control::StartOver, record::kMaxTimeUs + 1) << "beyond a day";
    QTest::newRow("before the clock started") << Entries{} << click(Control::StartOver, -1) << "-1 us comes before the game's clock started";
    QTest::newRow("resume without a pause") << Entries{click(Control::StartOver, 1)} << note(EntryKind::Resume, 2)
                                            << "a resume without a pause";
    QTest::newRow("paused twice") << Entries{note(EntryKind::Pause, 1)} << note(EntryKind::Pause, 2) << "already paused";
    QTest::newRow("click while paused") << Entries{note(EntryKind::Pause, 1)} << click(Control::Deflect, 2)
                                        << "a click while the game is paused";
    // The time is in order here; it is the end before it that forbids the entry.
    QTest::newRow("after the end") << Entries{note(EntryKind::End, 1)} << note(EntryKind::End, 1)
                                   << "nothing may follow the end";
}

void RecordingFile::writerRefusesWhatAReaderWould()
{
    QFETCH(Entries, before);
    QFETCH(RecordedEntry, entry);
    QFETCH(QString, reason);
    record::RecordingWriter writer;
    std::string out;
    // Puts the header into out, so what follows can be compared and read as a whole file.
    writer.begin(out);
    for (const RecordedEntry &e : before)
        QVERIFY(writer.append(e, out));
    // Kept from before the refusal, to show that a refused append writes nothing, not even part of
    // a line.
    const std::string written = out;
    QVERIFY(!writer.append(entry, out));
    QCOMPARE(bytes(out), bytes(written));
    QVERIFY2(QString::fromStdString(writer.refusal()).contains(reason), writer.refusal().c_str());
    // Writing everything in one call must refuse the same entries, and then gives no text instead
    // of a shortened recording.
    QVERIFY(!record::writeRecording([&] { Entries all = before; all.push_back(entry); return all; }()));

    // The same line put into the file anyway is refused by the reader at that
    // line, for the same reason (beyond the day and before it the reader
    // gives its own words about the number).
    const std::string forced = written + record::formatLine(entry) + "\n";
    const EveryWay read = readEveryWay(forced);
    QVERIFY2(read.disagreement.isEmpty(), qPrintable(read.disagreement));
    const record::ReadResult &r = read.whole;
    QVERIFY2(r.error, qPrintable(describe(r)));
    QCOMPARE(r.error->lineNumber, int(before.size()) + 2);
    // Times outside the range are left out. For -1 the reader sees a text that is not a whole
    // number and never gets as far as comparing times.
    if (entry.timeUs >= 0 && entry.timeUs <= record::kMaxTimeUs)
        QCOMPARE(QString::fromStdString(r.error->reason), QString::fromStdString(writer.refusal()));

    // The refused entry left nothing behind.
    QCOMPARE(writer.sequence().count(), int(before.size()));
}

void RecordingFile::writerStopsWhenTheFileIsFull()
{
    // A limit of 3 makes the count easy to reach. accept() returns the reason for refusing, or
    // nothing when the entry is taken, which is the reverse of the writer's append().
    record::EntrySequence sequence(3);
    for (int i = 0; i < 3; ++i)
        QVERIFY(!sequence.accept(tick(TimerId::Ball1, i)));
    const std::optional<std::string> full = sequence.accept(tick(TimerId::Ball1, 3));
    QVERIFY(full);
    QVERIFY(full->find("more entries than a recording may hold (3)") != std::string::npos);
    // The refused entry is not counted, so the sequence stays as it was.
    QCOMPARE(sequence.count(), 3);

    // By default, as many as fill a file beside its first line.
    record::EntrySequence file;
    // Accepts kMaxLines - 1 entries, which with the first line make 4,000,000 lines. The times
    // rise by 1 us and stay far below a day, so the count alone can refuse the next one.
    for (int i = 1; i < record::kMaxLines; ++i)
        QVERIFY(!file.accept(tick(TimerId::Ball1, i)));
    QVERIFY(file.accept(tick(TimerId::Ball1, record::kMaxLines)));
}

void RecordingFile::endlessStreamsAreReadNoFurtherThanTheBounds()
{
    // One endless line.
    EndlessBuffer noNewline(kHeader, "x");
    std::istream line(&noNewline);
    const record::ReadResult a = record::readRecording(line);
    QVERIFY(a.error);
    QCOMPARE(a.error->lineNumber, 2);
    // A line may have 256 bytes, so reading has to stop soon after them; 1 MiB leaves room for
    // reading ahead in blocks.
    QVERIFY(noNewline.handedOut < 1024 * 1024);

    // Endless blank lines.
    EndlessBuffer blank(kHeader, "\n");
    std::istream lines(&blank);
    const record::ReadResult b = record::readRecording(lines);
    QVERIFY(b.error);
    QCOMPARE(b.error->lineNumber, record::kMaxLines + 1);
    // A blank line is one byte, so the reader needs about kMaxLines bytes to find the line too
    // many, and gets the same 1 MiB on top.
    QVERIFY(blank.handedOut < std::size_t(record::kMaxLines) + 1024 * 1024);

    // Endless play: the day's bound on time never comes first.
    EndlessBuffer ticks(kHeader, "tick Timer1 # at 7 us\n");
    std::istream play(&ticks);
    const record::ReadResult c = record::readRecording(play);
    QVERIFY(c.error);
    // The entries share one time, so they neither go backwards nor pass the day; the number of
    // lines is what ends the reading.
    QCOMPARE(c.error->lineNumber, record::kMaxLines + 1);
}

void RecordingFile::aFailingStreamIsRefusedNotThrown()
{
    FailingBuffer failing;
    std::istream in(&failing);
    record::ReadResult r;
    // Caught here so that an escaping exception is reported as the reader's failure in plain
    // words.
    try {
        r = record::readRecording(in);
    } catch (...) {
        QFAIL("the reader let an exception out");
    }
    QVERIFY(r.error);
    QCOMPARE(r.error->lineNumber, 3);
    QVERIFY(QString::fromStdString(r.error->reason).contains("could not be read"));
    QVERIFY(r.entries.empty());
}

void RecordingFile::aStreamSetToThrowIsReadAndLeftAlone()
{
    std::istringstream in(kHeader + "click hajime # at 5 us\n");
    // Reading to the end of a stream sets its end-of-file bit, and with this mask that alone would
    // throw, even for a sound recording.
    in.exceptions(std::ios::failbit | std::ios::badbit | std::ios::eofbit);
    record::ReadResult r;
    try {
        r = record::readRecording(in);
    } catch (...) {
        QFAIL("the reader let the stream's exception out");
    }
    QVERIFY2(!r.error, qPrintable(describe(r)));
    QCOMPARE(r.entries.size(), std::size_t(1));
    // The caller's stream must not be left in a failed or end-of-file state by the reading.
    QVERIFY(in.good());

    // A stream without a buffer is bad from the start, and that has to be reported as an error and
    // not taken for an empty recording.
    std::istream none(nullptr);
    QVERIFY(record::readRecording(none).error);
}

// A core application without a GUI is enough here, so these tests need no display.
QTEST_GUILESS_MAIN(RecordingFile)
#include "tst_recording_file.moc"
