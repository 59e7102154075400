// The pace a recording is watched at, headless: the play at ×1 to ×16, a
// wait for the player cut to a second at most (scaled), the same wait said
// again not lengthened, the speed changed within a wait, the watcher's
// pause; and the replayer at that pace on a session whose boxes and effects
// end later, as in the window: a box left open, the examiner talking
// before 確認 and the skip to the next level, every entry in order.

#include "record/replay_pace.h"
#include "record/replayer.h"
#include "tests/later_host.h"

#include <QTest>

using exam::Control;
using exam::TimerId;
using record::EntryKind;
using record::RecordedEntry;
using record::ReplayPace;
using Step = record::Replayer::Step;

namespace {

constexpr std::int64_t kSecond = 1'000'000;
constexpr std::int64_t kOrigin = 5 * kSecond;

} // namespace

class ReplayPaceTest : public QObject {
    Q_OBJECT

private slots:
    void thePlayGoesAtItsSpeed_data();
    void thePlayGoesAtItsSpeed();
    void aWaitLastsASecondAtMost_data();
    void aWaitLastsASecondAtMost();
    void aWaitSaidAgainIsNotLengthened();
    void theSpeedChangesWithinAWait();
    void theWatchersPauseIsNoTimeOfTheRecording();
    void speedsStepAndStop();
    void aBoxLeftOpenIsShortenedAndItsEffectsAreNot();
    void theExaminersTalkComesInOrderWithinItsSecond();
    void aSkipPlaysEveryEntryToTheNextLevelsArming();
};

void ReplayPaceTest::thePlayGoesAtItsSpeed_data()
{
    QTest::addColumn<ReplayPace::Waits>("waits");
    QTest::addColumn<int>("speed");
    for (const int speed : ReplayPace::kSpeeds) {
        QTest::addRow("as recorded, x%d", speed) << ReplayPace::Waits::AsRecorded << speed;
        QTest::addRow("shortened, x%d", speed) << ReplayPace::Waits::Shortened << speed;
    }
}

void ReplayPaceTest::thePlayGoesAtItsSpeed()
{
    QFETCH(ReplayPace::Waits, waits);
    QFETCH(int, speed);
    ReplayPace pace(kOrigin, waits, speed);
    QCOMPARE(pace.speed(), speed);
    for (const std::int64_t at : {std::int64_t{0}, std::int64_t{15625}, 31 * kSecond, 3600 * kSecond}) {
        const std::int64_t due = pace.dueUs(at);
        QCOMPARE(due, kOrigin + (at + speed - 1) / speed);
        QVERIFY(pace.recordedUs(due) >= at); // never before its time
        QVERIFY(pace.recordedUs(due) < at + speed);
    }
    QCOMPARE(pace.scaled(std::chrono::microseconds(9600)), std::chrono::microseconds(9600 / speed));
}

void ReplayPaceTest::aWaitLastsASecondAtMost_data()
{
    QTest::addColumn<ReplayPace::Waits>("waits");
    QTest::addColumn<int>("speed");
    QTest::addColumn<std::int64_t>("waitUs");
    QTest::addColumn<std::int64_t>("lastsUs");
    QTest::newRow("200 s at x1") << ReplayPace::Waits::Shortened << 1 << 200 * kSecond << kSecond;
    QTest::newRow("200 s at x16") << ReplayPace::Waits::Shortened << 16 << 200 * kSecond << kSecond / 16;
    QTest::newRow("0.4 s at x1: as it was") << ReplayPace::Waits::Shortened << 1 << std::int64_t{400'000} << std::int64_t{400'000};
    QTest::newRow("0.4 s at x4") << ReplayPace::Waits::Shortened << 4 << std::int64_t{400'000} << std::int64_t{100'000};
    QTest::newRow("as recorded, 200 s at x2") << ReplayPace::Waits::AsRecorded << 2 << 200 * kSecond
                                               << 100 * kSecond;
}

void ReplayPaceTest::aWaitLastsASecondAtMost()
{
    QFETCH(ReplayPace::Waits, waits);
    QFETCH(int, speed);
    QFETCH(std::int64_t, waitUs);
    QFETCH(std::int64_t, lastsUs);
    ReplayPace pace(kOrigin, waits, speed);
    const std::int64_t recordedStart = 10 * kSecond; // the box came up
    const std::int64_t now = pace.dueUs(recordedStart);
    pace.waitUntil(now, recordedStart + waitUs);
    QCOMPARE(pace.dueUs(recordedStart + waitUs), now + lastsUs);
    // What comes within it keeps its order; what comes after, the speed.
    std::int64_t last = now;
    for (std::int64_t at = recordedStart; at <= recordedStart + waitUs; at += waitUs / 7) {
        QVERIFY(pace.dueUs(at) >= last);
        last = pace.dueUs(at);
    }
    QCOMPARE(pace.dueUs(recordedStart + waitUs + 16 * kSecond), now + lastsUs + 16 * kSecond / speed);
}

void ReplayPaceTest::aWaitSaidAgainIsNotLengthened()
{
    ReplayPace pace(kOrigin, ReplayPace::Waits::Shortened);
    pace.waitUntil(kOrigin, 60 * kSecond);
    QVERIFY(pace.waiting());
    pace.waitUntil(kOrigin + 700'000, 60 * kSecond); // looked at again
    QCOMPARE(pace.dueUs(60 * kSecond), kOrigin + kSecond);
    pace.play(kOrigin + kSecond); // the player's act came: the play goes on from there
    QVERIFY(!pace.waiting());
    QCOMPARE(pace.dueUs(61 * kSecond), kOrigin + 2 * kSecond);
}

void ReplayPaceTest::theSpeedChangesWithinAWait()
{
    ReplayPace pace(kOrigin, ReplayPace::Waits::Shortened);
    pace.waitUntil(kOrigin, 60 * kSecond);
    QVERIFY(pace.faster(kOrigin + 500'000)); // half the second gone, the rest at x2
    QCOMPARE(pace.speed(), 2);
    QCOMPARE(pace.dueUs(60 * kSecond), kOrigin + 750'000);
    QCOMPARE(pace.dueUs(62 * kSecond), kOrigin + 1'750'000);
}

void ReplayPaceTest::theWatchersPauseIsNoTimeOfTheRecording()
{
    ReplayPace pace(kOrigin, ReplayPace::Waits::Shortened, 4);
    pace.hold(kOrigin + kSecond);
    QVERIFY(pace.held());
    QCOMPARE(pace.recordedUs(kOrigin + 9 * kSecond), 4 * kSecond);
    pace.release(kOrigin + 11 * kSecond); // held for 10 s
    QCOMPARE(pace.dueUs(8 * kSecond), kOrigin + 12 * kSecond);
}

void ReplayPaceTest::speedsStepAndStop()
{
    ReplayPace pace(0);
    QVERIFY(!pace.slower(0));
    std::vector<int> speeds{pace.speed()};
    while (pace.faster(0))
        speeds.push_back(pace.speed());
    QCOMPARE(speeds, (std::vector<int>{1, 2, 4, 8, 16}));
    QVERIFY(pace.slower(0));
    QCOMPARE(pace.speed(), 8);
    QVERIFY(!ReplayPace::validSpeed(3));
    QVERIFY(!ReplayPace::validSpeed(0));
    QCOMPARE(ReplayPace(0, ReplayPace::Waits::Shortened, 3).speed(), 1);
}

// The level's box is left open for 30 s; at x1 it is answered a second
// after it came up. The erase's steps keep their recorded time first.
void ReplayPaceTest::aBoxLeftOpenIsShortenedAndItsEffectsAreNot()
{
    LaterSession game{1};
    record::SessionTarget target{game.play()};
    game.clock.set(kOrigin);
    record::Replayer replayer(game.play(), target,
                              {RecordedEntry::click(Control::Confirm, 0), RecordedEntry::note(EntryKind::Answer, 30 * kSecond),
                               RecordedEntry::tick(TimerId::Ball1, 30 * kSecond + 15625)},
                              ReplayPace(kOrigin, ReplayPace::Waits::Shortened));
    QCOMPARE(replayer.playDue(kOrigin), Step::Played); // 確認: the box is up
    QVERIFY(game.play().boxOpen());
    QCOMPARE(replayer.nextDueUs(), kOrigin + kSecond);
    QCOMPARE(replayer.playDue(kOrigin + kSecond - 1), Step::Early);
    QCOMPARE(replayer.playDue(kOrigin + kSecond), Step::Played);
    QVERIFY(game.play().timers().running(TimerId::Ball1));
    QCOMPARE(replayer.nextDueUs(), kOrigin + kSecond + 15625); // the play: as recorded
}

// Waiting for 確認 the examiner talks every half second for a minute: the
// minute takes a second, every tick of it played, in order.
void ReplayPaceTest::theExaminersTalkComesInOrderWithinItsSecond()
{
    exam::ExamState talking; // はじめから pressed: the examiner talks
    talking.timers[TimerId::Examiner].enabled = true;
    LaterSession game{1, talking};
    record::SessionTarget target{game.play()};
    game.clock.set(kOrigin);
    std::vector<RecordedEntry> entries;
    for (std::int64_t at = 500'000; at < 60 * kSecond; at += 500'000)
        entries.push_back(RecordedEntry::tick(TimerId::Examiner, at));
    entries.push_back(RecordedEntry::click(Control::Confirm, 60 * kSecond));
    const std::size_t talks = entries.size() - 1;
    record::Replayer replayer(game.play(), target, entries, ReplayPace(kOrigin, ReplayPace::Waits::Shortened, 2));
    replayer.look(kOrigin);
    std::int64_t now = kOrigin;
    std::size_t played = 0;
    while (!replayer.over() && played < entries.size()) {
        const std::int64_t due = *replayer.nextDueUs();
        QVERIFY(due >= now);
        now = due;
        QCOMPARE(replayer.playDue(now), Step::Played);
        ++played;
    }
    QCOMPARE(played, talks + 1);
    QCOMPARE(std::count(game.log.lines.begin(), game.log.lines.end(), "tick"), std::ptrdiff_t(talks));
    QCOMPARE(now, kOrigin + kSecond / 2);
    QVERIFY(game.play().boxOpen()); // 確認 came: the level's box
}

void ReplayPaceTest::aSkipPlaysEveryEntryToTheNextLevelsArming()
{
    // In play: every tick at once, none dropped, to the end.
    {
        LaterSession game{1};
        record::SessionTarget target{game.play()};
        game.clock.set(kOrigin);
        game.armLevel();
        std::vector<RecordedEntry> entries;
        std::int64_t at = 0;
        for (int i = 0; i < 40; ++i)
            entries.push_back(RecordedEntry::tick(TimerId::Ball1, at += 15625));
        record::Replayer replayer(game.play(), target, entries, ReplayPace(kOrigin, ReplayPace::Waits::Shortened));
        replayer.skipToNextLevel(kOrigin);
        QVERIFY(replayer.skipping());
        int played = 0;
        while (replayer.playDue(kOrigin) == Step::Played)
            ++played;
        QCOMPARE(played, 40);
        QVERIFY(replayer.over());
        QCOMPARE(game.log.lines.size(), std::size_t(2 + 40)); // 確認, its answer, then each tick in turn
    }
    // Waiting for 確認: at once up to the level armed, then at the pace again.
    LaterSession game{1};
    record::SessionTarget target{game.play()};
    game.clock.set(kOrigin);
    record::Replayer replayer(game.play(), target,
                              {RecordedEntry::click(Control::Confirm, 10 * kSecond),
                               RecordedEntry::note(EntryKind::Answer, 40 * kSecond),
                               RecordedEntry::tick(TimerId::Ball1, 40 * kSecond + 15625),
                               RecordedEntry::tick(TimerId::Ball1, 60 * kSecond)},
                              ReplayPace(kOrigin, ReplayPace::Waits::Shortened, 4));
    replayer.skipToNextLevel(kOrigin);
    QCOMPARE(replayer.playDue(kOrigin), Step::Played); // 確認: its box
    QVERIFY(replayer.skipping());
    QCOMPARE(replayer.playDue(kOrigin), Step::Played); // answered: level 1 armed
    QVERIFY(!replayer.skipping());
    QVERIFY(game.play().timers().running(TimerId::Ball1));
    QCOMPARE(replayer.nextDueUs(), kOrigin + 15625 / 4 + 1);
    QCOMPARE(replayer.playDue(kOrigin), Step::Early);
}

QTEST_APPLESS_MAIN(ReplayPaceTest)
#include "tst_replay_pace.moc"
