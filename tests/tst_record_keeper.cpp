// The record keeper heard through the session on the virtual clock, with
// boxes and effect steps that end later as in the window: scripted plays,
// and what the records say of each. The script's own stopwatch (the time its
// `run` steps spent with the balls moving) is what the level times must be.

#include "tests/later_host.h"

#include "exam/gauges.h"
#include "exam/level_in_play.h"
#include "records/commit_queue.h"
#include "records/record_keeper.h"
#include "records/session_logs.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <sstream>

using exam::Control;
using records::RecordBook;
using records::RecordChange;

namespace {

// The session's clock counts microseconds while scripts and the constants below are in
// milliseconds, so both are multiplied by this before they meet the clock or a recorded time: 1500
// ms of box reading moves the clock by 1,500,000 us.
constexpr std::int64_t kUsPerMs = 1000;
constexpr std::int64_t kBoxReadMs = 1500; // the player reads each box this long
constexpr std::int64_t kStepShownMs = 40; // an effect step on screen
constexpr std::int64_t kFailureSearchMs = 60'000;
constexpr char kDate[] = "2027-01-03T17:05:00";

// One play: the session, its host that answers later, and (unless told
// otherwise) the keeper beside a tape of the log, both through SessionLogs.
struct ScriptedPlay {
    // The order of these members matters: the session is built on the host and the clock, and the
    // keeper on the session and the clock, so each must stand before what refers to it and is
    // destroyed after it.
    LaterHost host;
    exam::VirtualClock clock;
    exam::ExamSession session{host, clock};
    LogTape tape;
    records::SessionLogs logs;
    std::optional<records::RecordKeeper> keeper;
    // Built from nothing but the keeper's changes, applied one by one, so a wrong or missing
    // change shows up as a wrong book.
    RecordBook book;
    std::vector<RecordChange> changes;
    std::int64_t playedUs = 0; // the script's stopwatch: time run with the balls moving
    std::int64_t runUs = 0;    // the same, since the last はじめから
    // Looked at when a change arrives, so it must be set before the script plays; earlier changes
    // would not be submitted.
    records::CommitQueue *queue = nullptr; // where each change is also committed, if set
    // Set from the queue's callback and read by the test, hence atomic, so the two may be on
    // different threads.
    std::atomic<bool> outOfTurn{false};    // a commit done with another's count

    // With false there is no keeper and the log has just the tape, which gives the bare play that
    // a kept one is compared with. The callbacks capture this, so the object has to stay where it
    // was made; the atomic member already rules out copying it.
    explicit ScriptedPlay(bool kept)
    {
        if (kept) {
            keeper.emplace(
                session, clock,
                [this](const RecordChange &change) {
                    // The change is stored before it is submitted, so changes.size() is its turn
                    // counted from 1. The first change captures n = 1 and expects a committed book
                    // with changeCount 1; a commit done early or late would carry another count.
                    // This holds for a store that started empty.
                    changes.push_back(change);
                    records::apply(book, change);
                    if (queue)
                        queue->submit(change, [this, n = changes.size()](const RecordBook &after) {
                            if (after.changeCount != static_cast<std::int64_t>(n))
                                outOfTurn = true;
                        });
                },
                [] { return std::string(kDate); });
            logs.add(&*keeper);
        }
        logs.add(&tape);
        session.setLog(&logs);
    }

    // Every step that hands the session an event calls this afterwards, as the window would; a
    // bare play has no keeper to tell and does nothing here.
    void done()
    {
        if (keeper)
            keeper->eventDone();
    }
    // Moves the clock without running the ticks that fall due on the way, so it serves for boxes,
    // effect steps and pauses, when no ball should move. Time in play has to go through run().
    void advanceMs(std::int64_t ms) { clock.set(clock.nowUs() + ms * kUsPerMs); }
    // The stopwatch's idea of play: a level in progress with no box or effect step pending. A box
    // that opens during a level therefore stops the count.
    bool moving() const { return exam::levelInPlay(session.state()) && !session.waiting(); }

    void click(Control control)
    {
        session.click(control);
        done();
    }
    std::string where() const
    {
        const exam::ExamState &s = session.state();
        return "level " + std::to_string(s.level) + (session.waiting() ? ", waiting" : "")
               + (exam::levelInPlay(s) ? ", in play" : "") + (session.unloaded() ? ", unloaded" : "");
    }
    // The clock moves before the wait is ended, so the session and the keeper see the answer 1500
    // ms after the box opened. Without that, box time wrongly counted as play would not show in
    // the results.
    void answerBox()
    {
        QVERIFY2(session.boxOpen(), ("no box to answer at " + where()).c_str());
        advanceMs(kBoxReadMs);
        session.waitOver();
        done();
    }
    void showSteps()
    {
        // Ends one step per turn, since ending one may begin another. It stops at an open box as
        // well as at the end of the waiting; the box is left for answerBox().
        while (session.waiting() && !session.boxOpen()) {
            advanceMs(kStepShownMs);
            session.waitOver();
            done();
        }
    }
    // As the window: every tick due at its moment, the keeper told after each.
    // Returns whether the balls stopped on the way.
    bool run(std::int64_t ms)
    {
        const std::int64_t end = clock.nowUs() + ms * kUsPerMs;
        std::int64_t movingSince = clock.nowUs();
        const bool wasMoving = moving();
        // The next due time is asked for again after each tick, because a tick can change what is
        // due or stop the timers altogether. A tick due exactly at the end still runs.
        for (std::optional<std::int64_t> due; (due = session.nextDueUs()) && *due <= end;) {
            clock.set(*due);
            session.runDue(*due);
            done();
            // The balls stopped at this tick, so just the time up to it counts and the clock stays
            // here instead of going on to the end. If they stop 180 ms into a run of 60,000 ms,
            // the stopwatch gains 180 ms.
            if (wasMoving && !moving()) {
                stopwatch(clock.nowUs() - movingSince);
                return true;
            }
        }
        // The last tick usually falls short of the end; the remainder is still time in play. This
        // is what makes run:300 add exactly 300,000 us, whatever the ticks' intervals are.
        clock.set(end);
        if (wasMoving)
            stopwatch(end - movingSince);
        return false;
    }
    void stopwatch(std::int64_t us)
    {
        playedUs += us;
        runUs += us;
    }
    // The balls start moving once the box is answered, so the level's time begins after the 1500
    // ms of reading. The check at the end keeps a script from running a level that never began.
    void confirm()
    {
        click(Control::Confirm);
        answerBox();
        QVERIFY(moving());
    }
    void erase()
    {
        // Writes the gauge straight into the state, 12 above the limit, so that a level can be
        // cleared after any chosen time in play. No clock time passes between the end of the run
        // and the click, and therefore a level's time is just what its runs add up to.
        session.mutableState().delGauge.width = exam::kDelErasesAbove + 12; // the gauge filled
        click(Control::Erase);
        showSteps();
        answerBox();
    }
    // Lets the balls move with nobody deflecting them until one gets through, for at most 60 s of
    // virtual time. The time this takes goes on the stopwatch through run(), so a failed attempt
    // lasts longer than the run:MS written before it.
    void fail()
    {
        QVERIFY(run(kFailureSearchMs));
        showSteps();
    }
    // The clock goes on between pause and resume but the stopwatch does not, so a keeper that took
    // the pause for play would disagree with playedUs.
    void pause(std::int64_t ms)
    {
        QVERIFY(session.pause());
        done();
        advanceMs(ms);
        session.resume();
        done();
    }

    // One word a step: startover, retry, confirm, erase, erase-closed, fail, close,
    // run:MS, pause:MS, and clear:MS for confirm, run:MS, erase.
    void play(const QString &script)
    {
        for (const QString &word : script.split(' ', Qt::SkipEmptyParts)) {
            // "pause:250" gives the step "pause" and 250 ms; a word with no colon, such as
            // "erase", gives 0 ms.
            const QStringList parts = word.split(':');
            const QString step = parts.front();
            const std::int64_t ms = parts.size() > 1 ? parts.back().toLongLong() : 0;
            if (step == "startover") {
                click(Control::StartOver);
                // Only the time of the current run restarts. playedUs goes on, since the book's
                // total covers abandoned runs too.
                runUs = 0;
            } else if (step == "retry") {
                click(Control::Retry);
            } else if (step == "confirm") {
                confirm();
            } else if (step == "erase") {
                erase();
            } else if (step == "fail") {
                fail();
            } else if (step == "erase-closed") { // the close box while the erase's flash shows
                session.mutableState().delGauge.width = exam::kDelErasesAbove + 12;
                click(Control::Erase);
                // Makes sure the close falls inside the effect; with nothing pending it would be
                // an ordinary close and the row would test something else.
                QVERIFY(session.waiting());
                session.close();
                done();
            } else if (step == "close") {
                session.close();
                done();
            } else if (step == "run") {
                QVERIFY2(!run(ms), "the balls stopped where the script meant them to move");
            } else if (step == "pause") {
                pause(ms);
            } else if (step == "clear") {
                confirm();
                QVERIFY2(!run(ms), "the balls stopped where the script meant them to move");
                erase();
            } else {
                QFAIL(qPrintable("unknown step " + word));
            }
            // A failed QVERIFY returns from the helper it stands in and no further, so the script
            // has to look for the failure itself and stop. The tests check again after play() for
            // the same reason.
            if (QTest::currentTestFailed())
                return;
        }
    }
};

std::int64_t ms(int value) { return value * kUsPerMs; }

} // namespace

class RecordKeeperTest : public QObject {
    Q_OBJECT

private slots:
    void aScriptedPlayIsRecordedAsPlayed_data();
    void aScriptedPlayIsRecordedAsPlayed();
    void aGraduationTakesTheSumOfItsLevelsTimes();
    void theRecordingNamesTheLastPlayAndTheGraduation();
    // Qt Test finds a slot's rows by the name ending in _data, so the same scripts are lent to
    // this test, and to the commit test below, through slots that call the first table.
    void keepingRecordsChangesNothingOfThePlay_data() { aScriptedPlayIsRecordedAsPlayed_data(); }
    void keepingRecordsChangesNothingOfThePlay();
    void aPlayIsCommittedInItsOrderBehindIt_data() { aScriptedPlayIsRecordedAsPlayed_data(); }
    void aPlayIsCommittedInItsOrderBehindIt();
    void theLogsHearEveryEventInTurn();
};

void RecordKeeperTest::aScriptedPlayIsRecordedAsPlayed_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("level");    // the level whose record is checked
    QTest::addColumn<int>("bestMs");   // -1: no clear
    QTest::addColumn<int>("attempts");
    QTest::addColumn<int>("clears");
    QTest::addColumn<int>("failures");
    QTest::addColumn<int>("started");
    QTest::addColumn<int>("graduations");
    QTest::addColumn<int>("graduationFailures");

    // Six clears from level 1 bring the play to level 7, whose clear graduates; rows add the
    // seventh themselves.
    const QString sixLevels = "clear:300 clear:300 clear:300 clear:300 clear:300 clear:300";
    // 2000 + 700 + 300 = 3000 ms in play; the 5000 and 250 ms of pause and the time in boxes must
    // not appear.
    QTest::newRow("a clear with pauses and boxes counts only its time in play")
        << "startover confirm run:2000 pause:5000 run:700 pause:250 run:300 erase" << 1 << 3000 << 1 << 1 << 0
        << 1 << 0 << 0;
    // The best is the 500 ms of the second attempt; the failed attempt's time goes to the total
    // and not to the level's best. Retrying starts no second examination, hence 1 started.
    QTest::newRow("a failure and a retry count as attempts")
        << "startover confirm run:400 fail retry confirm run:500 erase" << 1 << 500 << 2 << 1 << 1 << 1 << 0 << 0;
    // The failure in the middle belongs to level 2, so level 1 has 2 attempts, 2 clears and no
    // failure, and its best is the smaller of 800 and 600.
    QTest::newRow("the better of two clears is the best")
        << "startover clear:800 confirm run:100 fail startover clear:600" << 1 << 600 << 2 << 2 << 0 << 2 << 0 << 0;
    QTest::newRow("the level failed after it, counted on its own")
        << "startover clear:800 confirm run:200 fail" << 2 << -1 << 1 << 0 << 1 << 1 << 0 << 0;
    QTest::newRow("the window closed in play: an attempt, neither a clear nor a failure")
        << "startover confirm run:500 close" << 1 << -1 << 1 << 0 << 0 << 1 << 0 << 0;
    // Two clears, then one after the retry and four more make the seven needed. Level 3 has 2
    // attempts, and its failure is carried into the graduation.
    QTest::newRow("a graduation with a retry counts its failure")
        << "startover clear:300 clear:300 confirm run:200 fail retry clear:300 clear:300 clear:300 clear:300 clear:300"
        << 3 << 300 << 2 << 1 << 1 << 1 << 1 << 1;
    QTest::newRow("はじめから in the middle of a run ends it with no graduation")
        << "startover clear:300 clear:300 clear:300 clear:300 clear:300 clear:300 confirm run:200 fail startover"
               " confirm run:100 fail retry clear:300"
        << 7 << -1 << 1 << 0 << 1 << 2 << 0 << 0;
    // The failure at level 2 belongs to the abandoned run, so the graduation reports 0 failures
    // although the play had one.
    QTest::newRow("a run started again after はじめから graduates on its own")
        << "startover clear:300 confirm run:150 fail startover " + sixLevels + " clear:400" << 7 << 400 << 1 << 1
        << 0 << 2 << 1 << 0;
    QTest::newRow("the window closed during the last erase: the erase ends, and graduates")
        << "startover " + sixLevels + " confirm run:250 erase-closed" << 7 << 250 << 1 << 1 << 0 << 1 << 1 << 0;
    QTest::newRow("the window closed during an erase: the level is cleared")
        << "startover confirm run:250 erase-closed" << 1 << 250 << 1 << 1 << 0 << 1 << 0 << 0;
    // つづきから at level 1 still belongs to the run begun by はじめから: 1 examination started, 2 attempts
    // at level 1, and the failure counted in the graduation.
    QTest::newRow("つづきから from level 1 starts no run")
        << "startover confirm run:100 fail retry " + sixLevels + " clear:300" << 1 << 300 << 2 << 1 << 1 << 1 << 1
        << 1;
}

void RecordKeeperTest::aScriptedPlayIsRecordedAsPlayed()
{
    QFETCH(QString, script);
    QFETCH(int, level);
    QFETCH(int, bestMs);
    QFETCH(int, attempts);
    QFETCH(int, clears);
    QFETCH(int, failures);
    QFETCH(int, started);
    QFETCH(int, graduations);
    QFETCH(int, graduationFailures);

    ScriptedPlay p(true);
    p.play(script);
    if (QTest::currentTestFailed())
        return;
    // Levels are numbered from 1 and stored from 0, so level 7 is read at index 6.
    const records::LevelRecord &r = p.book.levels.at(static_cast<std::size_t>(level - 1));
    QCOMPARE(r.bestClearUs, bestMs < 0 ? std::nullopt : std::optional<std::int64_t>(ms(bestMs)));
    QCOMPARE(r.attempts, attempts);
    QCOMPARE(r.clears, clears);
    QCOMPARE(r.failures, failures);
    QCOMPARE(p.book.totals.examinationsStarted, started);
    QCOMPARE(p.book.totals.graduations, graduations);
    QCOMPARE(p.book.totals.playedUs, p.playedUs);
    QCOMPARE(static_cast<int>(p.book.graduations.size()), graduations);
    // The graduation's time is compared with runUs, not playedUs, since runs abandoned earlier do
    // not belong to it. This works because no row plays on after graduating.
    if (graduations > 0) {
        QCOMPARE(p.book.graduations.front().failures, graduationFailures);
        QCOMPARE(p.book.graduations.front().timeUs, p.runUs);
        QCOMPARE(p.book.graduations.front().date, std::string(kDate));
        QVERIFY(p.session.unloaded());
    }
}

// The keeper's changes submitted to the commit queue as the play goes, as
// the game does: each is committed in its turn, and the file holds the
// book the play made.
void RecordKeeperTest::aPlayIsCommittedInItsOrderBehindIt()
{
    QFETCH(QString, script);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const std::filesystem::path dir = home.filePath(QStringLiteral("pomuru")).toStdString();
    records::CommitQueue queue(records::RecordsStore::open(dir));
    ScriptedPlay p(true);
    // Set before the script starts, or the first changes would miss the queue and its counts would
    // fall behind the play's.
    p.queue = &queue;
    p.play(script);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!p.changes.empty());
    // Commits may still be under way when the script ends, so the queue is drained, for up to 30
    // s, before the flag, the books and the report are read.
    QVERIFY(queue.drain(std::chrono::seconds(30)));
    QVERIFY(!p.outOfTurn);
    QVERIFY(queue.book() == p.book);
    // Opened afresh from the directory, which shows that the book reached the file and not just
    // the queue's memory.
    QVERIFY(records::RecordsStore::open(dir).book() == p.book);
    QVERIFY(queue.takeReport().empty());
}

void RecordKeeperTest::aGraduationTakesTheSumOfItsLevelsTimes()
{
    ScriptedPlay p(true);
    p.play("startover clear:310 clear:320 clear:330 confirm run:120 fail retry clear:340 clear:350 clear:360 "
           "clear:370");
    QVERIFY(!QTest::currentTestFailed());
    std::int64_t levelsUs = 0;
    for (const RecordChange &change : p.changes) {
        if (const auto *cleared = std::get_if<records::LevelCleared>(&change))
            levelsUs += cleared->timeUs;
    }
    // The script's run:120 is not the whole failed attempt, as fail goes on until a ball gets
    // through; the stopwatch minus the cleared levels gives the real time.
    const std::int64_t failedUs = p.playedUs - levelsUs; // the failed attempt's time, as the stopwatch saw it
    QVERIFY(failedUs > 0);
    // The seven clears come to 2380 ms. Level 4 counts with the 340 ms of its successful attempt
    // alone.
    QCOMPARE(levelsUs, ms(310 + 320 + 330 + 340 + 350 + 360 + 370));
    QCOMPARE(p.book.graduations.size(), std::size_t{1});
    // Time lost in a failed attempt still counts towards the graduation, although no LevelCleared
    // carries it.
    QCOMPARE(p.book.graduations.front().timeUs, levelsUs + failedUs);
    QCOMPARE(p.book.graduations.front().failures, 1);
    // The last clear has to be recorded before the graduation that follows from it.
    QVERIFY(std::holds_alternative<records::Graduated>(p.changes.back()));
}

void RecordKeeperTest::theRecordingNamesTheLastPlayAndTheGraduation()
{
    ScriptedPlay p(true);
    p.keeper->setRecording("play-20270103T170500-42.txt");
    // The name reaches the book at once, before the session has had a single event.
    QCOMPARE(p.book.lastPlay, "play-20270103T170500-42.txt");
    p.play("startover clear:300 clear:300 clear:300 clear:300 clear:300 clear:300 clear:300");
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(p.book.graduations.front().recording, "play-20270103T170500-42.txt");
}

void RecordKeeperTest::keepingRecordsChangesNothingOfThePlay()
{
    QFETCH(QString, script);
    ScriptedPlay kept(true);
    ScriptedPlay bare(false);
    kept.play(script);
    bare.play(script);
    // One check serves both plays, since a failure in either is marked on the running test.
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(kept.session.state() == bare.session.state());
    QCOMPARE(kept.tape.lines, bare.tape.lines);
    QCOMPARE(kept.host.effects.size(), bare.host.effects.size());
    QCOMPARE(kept.clock.nowUs(), bare.clock.nowUs());
}

void RecordKeeperTest::theLogsHearEveryEventInTurn()
{
    LogTape first;
    LogTape second;
    records::SessionLogs logs;
    logs.add(&first);
    logs.add(&second);
    logs.add(&first); // once only
    logs.add(nullptr);
    logs.clicked(Control::Confirm);
    logs.ticked(exam::TimerId::Ball1);
    logs.answered();
    logs.paused();
    logs.resumed();
    const std::vector<std::string> all{"click", "tick", "answered", "paused", "resumed"};
    // Five lines and not ten: the second add of the same log changed nothing, and neither did the
    // null one.
    QCOMPARE(first.lines, all);
    QCOMPARE(second.lines, all);
    logs.remove(&first);
    logs.answered();
    // The removed log stays at five lines while the other hears the sixth event.
    QCOMPARE(first.lines.size(), all.size());
    QCOMPARE(second.lines.back(), "answered");
}

// No application object is made: the virtual clock stands in for timers, so the tests need no
// event loop or display.
QTEST_APPLESS_MAIN(RecordKeeperTest)
#include "tst_record_keeper.moc"
