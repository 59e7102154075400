// Recordings on the player's disk: format 2 keeps a long play of the final
// level small and replays as format 1 does, in the simulator the same
// states; a file that is no recording (a FIFO, a device, a file of a GiB)
// is refused at once, before it is read; a recording whose last line was
// torn replays up to the line before it; the game's own recording file is
// made new and never through a link.

#include "app/debug_start.h"
#include "exam/exam_session.h"
#include "exam/null_host.h"
#include "record/recording_file.h"
#include "record/recording_reader.h"
#include "record/recording_writer.h"
#include "tests/scripted_graduation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using record::EntryKind;
using record::RecordedEntry;
using Entries = std::vector<RecordedEntry>;

namespace {

// Hears the session as the game's recorder does, each entry at the clock's time.
struct EntryLog final : exam::SessionLog {
    explicit EntryLog(const exam::SessionClock &clock) : clock(clock) {}
    void clicked(exam::Control control) override { entries.push_back(RecordedEntry::click(control, clock.nowUs())); }
    void ticked(exam::TimerId timer) override { entries.push_back(RecordedEntry::tick(timer, clock.nowUs())); }
    void answered() override { entries.push_back(RecordedEntry::note(EntryKind::Answer, clock.nowUs())); }
    void paused() override { entries.push_back(RecordedEntry::note(EntryKind::Pause, clock.nowUs())); }
    void resumed() override { entries.push_back(RecordedEntry::note(EntryKind::Resume, clock.nowUs())); }
    const exam::SessionClock &clock;
    Entries entries;
};

// Waiting for level 7, as play brings the window there.
exam::ExamState atLevelSeven()
{
    exam::ExamState state;
    app::DebugStart start;
    start.level = 7;
    start.apply(state);
    return state;
}

// `minutes` of the final level on the game's clock, as a careful player
// plays it: 確認, 屈折 just before a ball gets through, never 消去 (so the
// level goes on), つづきから after a failure. Each handler runs up to 3 ms
// late, as an event loop on a busy desktop runs it.
Entries levelSevenPlay(int minutes)
{
    exam::NullHost host;
    exam::VirtualClock clock;
    exam::ExamSession session(host, clock, atLevelSeven());
    EntryLog log(clock);
    session.setLog(&log);
    std::mt19937 late(7);
    const std::int64_t endUs = std::int64_t(minutes) * 60'000'000 + 1'000'000;
    clock.set(1'000'000);
    while (clock.nowUs() < endUs) {
        const exam::ExamState &s = session.state();
        const bool running = s.timers[exam::TimerId::Ball1].enabled;
        if (s.confirm.enabled && !running) {
            clock.set(clock.nowUs() + 400'000);
            session.click(exam::Control::Confirm);
        } else if (s.retry.enabled && !running) {
            clock.set(clock.nowUs() + 700'000);
            session.click(exam::Control::Retry);
        } else if (running && s.pkGauge.width >= 2500 && apptest::ScriptedGraduation::shouldDeflect(s)) {
            clock.set(clock.nowUs() + 2'000);
            session.click(exam::Control::Deflect);
        } else if (const std::optional<std::int64_t> due = session.nextDueUs()) {
            clock.set(std::max(clock.nowUs(), *due + std::int64_t(late() % 3000)));
            session.runDue(clock.nowUs());
        } else {
            break;
        }
    }
    log.entries.push_back(RecordedEntry::note(EntryKind::End, clock.nowUs()));
    return log.entries;
}

QByteArray simulated(const QString &recording)
{
    QProcess sim;
    sim.start(QStringLiteral(POMURU_SIM), {recording});
    if (!sim.waitForFinished(120000) || sim.exitCode() != 0)
        return "pomuru-sim failed: " + sim.readAllStandardError();
    return sim.readAllStandardOutput();
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class RecordingFiles : public QObject {
    Q_OBJECT

private slots:
    void aLongPlayOfTheFinalLevelIsSmall();
    void formatOneStillReplays();
    void aTornLastLineIsLeftOut_data();
    void aTornLastLineIsLeftOut();
    void aTornTicksLineGivesNoneOfItsTicks_data();
    void aTornTicksLineGivesNoneOfItsTicks();
    void whatIsNoRecordingIsRefusedAtOnce_data();
    void whatIsNoRecordingIsRefusedAtOnce();
    void theGameAnswersAtOnceForAFifo_data();
    void theGameAnswersAtOnceForAFifo();
    void theRecordingFileIsMadeNewAndNeverThroughALink();
    void aFullDiskStopsTheRecordingFirst();
    void theFlushPolicyDecidesWhenLinesReachTheFile();

private:
    QTemporaryDir dir;
};

// Ten minutes of level 7: at most 200 KB in format 2; the same play the
// simulator plays from either format, state for state.
void RecordingFiles::aLongPlayOfTheFinalLevelIsSmall()
{
    const Entries play = levelSevenPlay(10);
    const std::optional<std::string> one = record::writeRecording(play, 1);
    const std::optional<std::string> two = record::writeRecording(play, 2);
    QVERIFY(one && two);
    const auto clicks = std::count_if(play.begin(), play.end(), [](const RecordedEntry &e) { return e.kind == EntryKind::Click; });
    std::printf("ten minutes of level 7: %zu entries (%ld clicks); format 1 %zu bytes (%zu a minute), "
                "format 2 %zu bytes (%zu a minute)\n",
                play.size(), long(clicks), one->size(), one->size() / 10, two->size(), two->size() / 10);
    QVERIFY2(two->size() <= 200'000, qPrintable(QString::number(two->size())));

    const record::ReadResult back = record::readRecording(*two);
    QVERIFY2(!back.error, back.error ? back.error->reason.c_str() : "");
    QCOMPARE(back.entries.size(), play.size());
    for (std::size_t i = 0; i < play.size(); ++i) {
        const RecordedEntry &was = play[i], &is = back.entries[i];
        QVERIFY2(is.kind == was.kind && is.control == was.control && is.timer == was.timer, qPrintable(QString::number(i)));
        // Clicks and notes keep their times; a tick keeps it within its line's span.
        if (was.kind != EntryKind::Tick)
            QCOMPARE(is.timeUs, was.timeUs);
        else
            QVERIFY2(std::abs(is.timeUs - was.timeUs) <= 1'000'000, qPrintable(QString::number(i)));
    }

    const QString oneFile = dir.filePath(QStringLiteral("level7-format1.txt"));
    const QString twoFile = dir.filePath(QStringLiteral("level7-format2.txt"));
    QVERIFY(writeFile(oneFile, QByteArray::fromStdString(*one)));
    QVERIFY(writeFile(twoFile, QByteArray::fromStdString(*two)));
    const QByteArray fromOne = simulated(oneFile);
    QVERIFY(fromOne.count('\n') > 1000);
    QVERIFY(fromOne == simulated(twoFile));
}

// A recording an earlier game wrote (tests/data): read, and played by the
// simulator as its format-2 copy is.
void RecordingFiles::formatOneStillReplays()
{
    const QString fixture = QStringLiteral(POMURU_TEST_DATA "/recording_format1.txt");
    const record::ReadResult read = record::readRecordingFile(QFile::encodeName(fixture).toStdString());
    QVERIFY2(!read.error, read.error ? read.error->reason.c_str() : "");
    QVERIFY(read.entries.size() > 100);
    QCOMPARE(read.cutAtLine, 0);
    const std::optional<std::string> two = record::writeRecording(read.entries, 2);
    QVERIFY(two && two->starts_with("# pomuru recording 2\n"));
    const QString twoFile = dir.filePath(QStringLiteral("fixture-format2.txt"));
    QVERIFY(writeFile(twoFile, QByteArray::fromStdString(*two)));
    const QByteArray fromOne = simulated(fixture);
    QVERIFY(fromOne.count('\n') > 100);
    QVERIFY(fromOne == simulated(twoFile));
}

void RecordingFiles::aTornLastLineIsLeftOut_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("keep"); // bytes of the last line left
    QTest::newRow("format 1, cut in the time") << 1 << 14;
    QTest::newRow("format 1, cut in the word") << 1 << 3;
    QTest::newRow("format 2, cut in the time") << 2 << 8;
    QTest::newRow("format 2, cut in the word") << 2 << 2;
}

void RecordingFiles::aTornLastLineIsLeftOut()
{
    QFETCH(int, version);
    QFETCH(int, keep);
    const Entries play = levelSevenPlay(1);
    std::string text = *record::writeRecording(play, version);
    // Cut the last line: it held the end.
    text.pop_back();
    const std::size_t lastLine = text.rfind('\n') + 1;
    const int wholeLines = int(std::count(text.begin(), text.end(), '\n'));
    text.resize(lastLine + std::size_t(keep));
    const QString torn = dir.filePath(QStringLiteral("torn-%1-%2.txt").arg(version).arg(keep));
    QVERIFY(writeFile(torn, QByteArray::fromStdString(text)));

    const record::ReadResult read = record::readRecordingFile(QFile::encodeName(torn).toStdString());
    QVERIFY2(!read.error, read.error ? read.error->reason.c_str() : "");
    QCOMPARE(read.cutAtLine, wholeLines + 1);
    QCOMPARE(read.entries.size(), play.size() - 1); // all but the end
    QVERIFY(read.entries.back().kind != EntryKind::End);

    // The same bytes with a newline after them are a broken recording, refused.
    const record::ReadResult ended = record::readRecording(text + "\n");
    QVERIFY(ended.error);
    QCOMPARE(ended.error->lineNumber, wholeLines + 1);
}

void RecordingFiles::aTornTicksLineGivesNoneOfItsTicks_data()
{
    QTest::addColumn<QByteArray>("tail"); // the last line, with no newline after it
    // Its ticks read, then its span does not: the ticks were taken before.
    QTest::newRow("a span beyond any play") << QByteArray("ticks 143333333 +61 +86400000000");
    QTest::newRow("a span cut off") << QByteArray("ticks 1212 +61 +");
}

void RecordingFiles::aTornTicksLineGivesNoneOfItsTicks()
{
    QFETCH(QByteArray, tail);
    const std::string text = "# pomuru recording 2\nclick hajime +1000\n" + tail.toStdString();
    const record::ReadResult read = record::readRecording(text);
    QVERIFY2(!read.error, read.error ? read.error->reason.c_str() : "");
    QCOMPARE(read.cutAtLine, 3);
    QCOMPARE(read.entries.size(), std::size_t{1}); // the click, none of the torn line's ticks
    QCOMPARE(read.entries.front().kind, EntryKind::Click);
}

void RecordingFiles::whatIsNoRecordingIsRefusedAtOnce_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    QVERIFY(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("fifo.txt"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const QString huge = dir.filePath(QStringLiteral("huge.txt"));
    {
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("# pomuru recording 2\n");
        QVERIFY(file.resize(qint64(1) << 30)); // sparse: a GiB of nothing
    }
    QTest::newRow("a FIFO") << fifo << "is not a regular file";
    QTest::newRow("/dev/zero") << "/dev/zero" << "is not a regular file";
    QTest::newRow("a GiB") << huge << "is 1073741824 bytes, more than the 268435456 bytes";
    QTest::newRow("a directory") << dir.path() << "is a directory";
}

void RecordingFiles::whatIsNoRecordingIsRefusedAtOnce()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QElapsedTimer took;
    took.start();
    const record::ReadResult read = record::readRecordingFile(QFile::encodeName(path).toStdString());
    const qint64 ms = took.elapsed();
    std::printf("%s refused in %lld ms\n", qPrintable(path), static_cast<long long>(ms));
    QVERIFY(read.error);
    QCOMPARE(read.error->lineNumber, 0);
    QVERIFY2(QString::fromStdString(read.error->reason).contains(reason), read.error->reason.c_str());
    QVERIFY2(ms < 100, qPrintable(QString::number(ms)));
}

void RecordingFiles::theGameAnswersAtOnceForAFifo_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("--replay") << "--replay";
    QTest::newRow("--record") << "--record";
}

// Before any window, with one line and a mistake's status.
void RecordingFiles::theGameAnswersAtOnceForAFifo()
{
    QFETCH(QString, option);
    const QString fifo = dir.filePath(QStringLiteral("game-fifo-%1").arg(option.mid(2)));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QProcess game;
    QElapsedTimer took;
    took.start();
    game.start(QStringLiteral(POMURU_BIN), {option, fifo});
    QVERIFY2(game.waitForFinished(10000), "the game hangs on a FIFO");
    std::printf("pomuru %s FIFO answered in %lld ms\n", qPrintable(option), static_cast<long long>(took.elapsed()));
    QCOMPARE(game.exitCode(), 2);
    const QByteArray said = game.readAllStandardError();
    QCOMPARE(said.count('\n'), 1);
    QVERIFY2(said.contains("not a regular file") && said.contains(QFile::encodeName(fifo)), said.constData());
}

void RecordingFiles::theRecordingFileIsMadeNewAndNeverThroughALink()
{
    const QString outside = dir.filePath(QStringLiteral("passwd"));
    QVERIFY(writeFile(outside, "root:x:0:0:root:/root:/bin/sh\n"));
    const QString link = dir.filePath(QStringLiteral("linked.txt"));
    QVERIFY(QFile::link(outside, link));
    record::RecordingFileWriter writer;
    QVERIFY(!writer.create(QFile::encodeName(link).toStdString()));
    QVERIFY2(writer.failure().find("symbolic link") != std::string::npos, writer.failure().c_str());
    QFile target(outside);
    QVERIFY(target.open(QIODevice::ReadOnly));
    QCOMPARE(target.readAll(), QByteArray("root:x:0:0:root:/root:/bin/sh\n"));

    // An existing file the player named is replaced, not written in place:
    // a hard link to it elsewhere keeps what it held.
    const QString kept = dir.filePath(QStringLiteral("kept.txt"));
    const QString named = dir.filePath(QStringLiteral("named.txt"));
    QVERIFY(writeFile(kept, "a file of the player's\n"));
    QVERIFY(::link(QFile::encodeName(kept).constData(), QFile::encodeName(named).constData()) == 0);
    QVERIFY2(writer.create(QFile::encodeName(named).toStdString()), writer.failure().c_str());
    QVERIFY(writer.append(RecordedEntry::click(exam::Control::StartOver, 5)));
    writer.close();
    QFile keptFile(kept), namedFile(named);
    QVERIFY(keptFile.open(QIODevice::ReadOnly) && namedFile.open(QIODevice::ReadOnly));
    QCOMPARE(keptFile.readAll(), QByteArray("a file of the player's\n"));
    QCOMPARE(namedFile.readAll(), QByteArray("# pomuru recording 2\nclick hajime +5\n"));
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("named.txt.new-*")}, QDir::Files), QStringList());
}

namespace {

// In a child of its own with a small tmpfs of its own (a user and mount
// namespace, as an unprivileged user may make): the recording fills what
// it may of 1 MiB, then stops with the system's words, leaving room for the
// records' file and a whole recording. Returns what went wrong, or "" for
// nothing, or "skip: ..." where no tmpfs can be made.
std::string fillASmallDisk(const std::string &dir)
{
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return "skip: no mount namespace";
        const auto put = [](const char *file, const std::string &text) {
            FILE *f = std::fopen(file, "w");
            return f && std::fputs(text.c_str(), f) >= 0 && std::fclose(f) == 0;
        };
        put("/proc/self/setgroups", "deny");
        if (!put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
            || !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return "skip: no user namespace";
    }
    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    if (::mount("none", dir.c_str(), "tmpfs", 0, "size=1m") != 0)
        return "skip: no tmpfs";

    record::RecordingFileWriter writer(record::FlushPolicy::EventsAndSecond);
    const std::string play = dir + "/play.txt";
    if (!writer.create(play))
        return "not created: " + writer.failure();
    std::int64_t us = 0;
    int entries = 0;
    while (writer.append(entries % 50 == 0 ? RecordedEntry::click(exam::Control::Deflect, us)
                                           : RecordedEntry::tick(exam::TimerId::Ball1, us))) {
        us += 15'625;
        if (++entries > 10'000'000)
            return "the recording never stopped";
    }
    if (writer.failure().rfind("No space left on device", 0) != 0)
        return "stopped for another reason: " + writer.failure();
    // The records' commit: a new file beside, as large as a full records file.
    const std::string records = dir + "/records.new";
    const int fd = ::open(records.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    const std::string book(64 * 1024, 'r');
    if (fd < 0 || ::write(fd, book.data(), book.size()) != static_cast<ssize_t>(book.size()) || ::fsync(fd) != 0)
        return "the records could not be written after the recording stopped";
    ::close(fd);
    const record::ReadResult read = record::readRecordingFile(play);
    if (read.error || read.cutAtLine != 0 || read.entries.size() < 1000)
        return "what was recorded is no whole recording";
    // A recording that cannot begin leaves no file behind.
    const std::string big(1024 * 1024, 'x');
    const int filler = ::open((dir + "/filler").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    while (filler >= 0 && ::write(filler, big.data(), big.size()) > 0) {
    }
    record::RecordingFileWriter late;
    if (late.create(dir + "/late.txt") || ::access((dir + "/late.txt").c_str(), F_OK) == 0)
        return "a recording began on a full disk, or left its file";
    std::printf("stopped after %d entries with \"%s\"; refused at the start with \"%s\"\n", entries,
                writer.failure().c_str(), late.failure().c_str());
    return {};
}

} // namespace

void RecordingFiles::aFullDiskStopsTheRecordingFirst()
{
    const QString disk = dir.filePath(QStringLiteral("disk"));
    QVERIFY(QDir().mkpath(disk));
    int report[2];
    QVERIFY(::pipe(report) == 0);
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        const std::string said = fillASmallDisk(QFile::encodeName(disk).toStdString());
        [[maybe_unused]] const ssize_t n = ::write(report[1], said.data(), said.size());
        std::fflush(stdout);
        ::_exit(0);
    }
    ::close(report[1]);
    QByteArray said;
    char block[512];
    for (ssize_t n; (n = ::read(report[0], block, sizeof block)) > 0;)
        said.append(block, n);
    ::close(report[0]);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (said.startsWith("skip: "))
        QSKIP(said.constData());
    QVERIFY2(said.isEmpty(), said.constData());
}

// The records' own recording: written at each event and once a second of
// ticks, not at every tick. `--record`: each line as soon as it is whole.
void RecordingFiles::theFlushPolicyDecidesWhenLinesReachTheFile()
{
    const auto onDisk = contentOf;
    const QString records = dir.filePath(QStringLiteral("policy-records.txt"));
    const QString followed = dir.filePath(QStringLiteral("policy-followed.txt"));
    record::RecordingFileWriter own(record::FlushPolicy::EventsAndSecond);
    record::RecordingFileWriter line(record::FlushPolicy::EachLine);
    QVERIFY(own.create(QFile::encodeName(records).toStdString()));
    QVERIFY(line.create(QFile::encodeName(followed).toStdString()));
    const QByteArray header("# pomuru recording 2\n");
    QCOMPARE(onDisk(records), header);

    // Half a second of ticks: held by both (a ticks line is not whole yet).
    std::int64_t us = 0;
    for (int i = 0; i < 32; ++i, us += 15'625) {
        QVERIFY(own.append(RecordedEntry::tick(exam::TimerId::Ball1, us)));
        QVERIFY(line.append(RecordedEntry::tick(exam::TimerId::Ball1, us)));
    }
    QCOMPARE(onDisk(records), header);
    QCOMPARE(onDisk(followed), header);
    // A click: the ticks' line and the click's, in both, at once.
    QVERIFY(own.append(RecordedEntry::click(exam::Control::Deflect, us)));
    QVERIFY(line.append(RecordedEntry::click(exam::Control::Deflect, us)));
    const QByteArray clicked = header + "ticks " + QByteArray(32, '1') + " +0 +484375\nclick Command1 +15625\n";
    QCOMPARE(onDisk(records), clicked);
    QCOMPARE(onDisk(followed), clicked);
    // A second and a half of ticks and nothing else: the records' recording
    // has them within the second; --record has each line once it is whole.
    for (int i = 0; i < 96; ++i) {
        us += 15'625;
        QVERIFY(own.append(RecordedEntry::tick(exam::TimerId::Ball1, us)));
        QVERIFY(line.append(RecordedEntry::tick(exam::TimerId::Ball1, us)));
    }
    const QByteArray own15 = onDisk(records), line15 = onDisk(followed);
    QVERIFY2(own15.size() > clicked.size() && own15.count('\n') == clicked.count('\n') + 1, own15.constData());
    QVERIFY2(line15.count('\n') == clicked.count('\n') + 1, line15.constData());
    // Both whole recordings up to their last line, and the rest at the end.
    own.close();
    line.close();
    const record::ReadResult a = record::readRecordingFile(QFile::encodeName(records).toStdString());
    const record::ReadResult b = record::readRecordingFile(QFile::encodeName(followed).toStdString());
    QVERIFY(!a.error && !b.error);
    QCOMPARE(a.entries.size(), std::size_t(32 + 1 + 96));
    QCOMPARE(b.entries.size(), a.entries.size());
}

QTEST_GUILESS_MAIN(RecordingFiles)
#include "tst_recording_files.moc"
