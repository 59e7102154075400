// The cue player's watch on its sound stream: a stream whose positions stop
// advancing is given up after a while, one that keeps advancing never is,
// however late the player looks, and one that has not started yet is left
// to the game's own wait.

#include "sound/stream_watch.h"

#include <QList>
#include <QTest>

#include <functional>

using sound::StreamWatch;
using Verdict = StreamWatch::Verdict;
using namespace std::chrono_literals;

namespace {

struct Look {
    int ms;             // when the player looks
    qint64 taken;       // bytes the stream has taken so far
    qint64 played;      // microseconds it says it has played
};
using Trace = QList<Look>;

// Looks every `every` ms from `from` to `to` (inclusive); `taken` and
// `played` give the positions at a time.
Trace looks(int from, int to, int every, const std::function<qint64(int)> &taken,
            const std::function<qint64(int)> &played)
{
    Trace trace;
    for (int ms = from; ms <= to; ms += every)
        trace.push_back({ms, taken(ms), played(ms)});
    return trace;
}

// A stream at 44.1 kHz stereo 16-bit: 176.4 bytes a millisecond, taken in
// 10 ms pieces; what is played lags what is taken by about 30 ms.
qint64 takenAt(int ms) { return qint64(ms / 10) * 1764; }
qint64 playedAt(int ms) { return ms < 30 ? 0 : qint64(ms - 30) * 1000; }

qint64 frozenAfter(int stop, int ms, qint64 (*position)(int)) { return position(std::min(ms, stop)); }

StreamWatch::Clock::time_point at(int ms)
{
    return StreamWatch::Clock::time_point{} + std::chrono::hours(1) + std::chrono::milliseconds(ms);
}

} // namespace

Q_DECLARE_METATYPE(Trace)

class TestStreamWatch : public QObject {
    Q_OBJECT
private slots:
    void givesUpOnlyAStoppedStream_data();
    void givesUpOnlyAStoppedStream();
    void aStreamNotYetStartedIsLeftToTheGame();
    void aReopenedStreamIsWatchedAfresh();
};

void TestStreamWatch::givesUpOnlyAStoppedStream_data()
{
    QTest::addColumn<Trace>("trace");
    QTest::addColumn<int>("stoppedAtMs"); // the first look that gives up; -1: none

    const auto both = [](int stop) {
        return std::pair{[stop](int ms) { return frozenAfter(stop, ms, takenAt); },
                         [stop](int ms) { return frozenAfter(stop, ms, playedAt); }};
    };

    QTest::newRow("a stream that plays for ten seconds")
        << looks(0, 10000, 200, takenAt, playedAt) << -1;
    {
        auto [taken, played] = both(2000);
        // Last moved at 2000: 2600 is 600 ms on, 2800 is 800 ms on.
        QTest::newRow("stops taking and playing after two seconds")
            << looks(0, 5000, 200, taken, played) << 2800;
    }
    {
        auto [taken, played] = both(2000);
        QTest::newRow("stopped, looked at every 10 ms: given up 750 ms after the last move")
            << looks(1500, 4000, 10, taken, played) << 2750;
    }
    {
        auto [taken, played] = both(200);
        QTest::newRow("stops right after it started")
            << looks(0, 3000, 200, taken, played) << 1000;
    }
    QTest::newRow("only what is played moves (the player cannot write meanwhile)")
        << looks(0, 5000, 200, [](int) { return qint64(7056); }, playedAt) << -1;
    QTest::newRow("only what is taken moves (the played position is not reported)")
        << looks(0, 5000, 200, takenAt, [](int) { return qint64(0); }) << -1;
    QTest::newRow("looked at late, 700 ms apart, on a busy machine")
        << looks(0, 10000, 700, takenAt, playedAt) << -1;
    {
        // Still for 600 ms (a sink starting again after a move), then on.
        const auto pausedTaken = [](int ms) { return ms >= 1000 && ms < 1600 ? takenAt(1000) : takenAt(ms); };
        const auto pausedPlayed = [](int ms) { return ms >= 1000 && ms < 1600 ? playedAt(1000) : playedAt(ms); };
        QTest::newRow("still for less than the limit, then playing again")
            << looks(0, 5000, 100, pausedTaken, pausedPlayed) << -1;
    }
    {
        // Played creeps on by itself for a moment (the library guesses
        // between the server's reports, up to what was written), then
        // both stand still.
        const auto taken = [](int ms) { return takenAt(std::min(ms, 3000)); };
        const auto played = [](int ms) { return playedAt(std::min(ms, 3030)); };
        QTest::newRow("played creeps on up to what was taken, then stops")
            << looks(0, 6000, 10, taken, played) << 3780;
    }
}

void TestStreamWatch::givesUpOnlyAStoppedStream()
{
    QFETCH(Trace, trace);
    QFETCH(int, stoppedAtMs);

    StreamWatch watch;
    int stoppedAt = -1;
    for (const Look &look : trace) {
        const Verdict verdict = watch.look(at(look.ms), look.taken, look.played);
        if (verdict == Verdict::Stopped) {
            stoppedAt = look.ms;
            break;
        }
    }
    QCOMPARE(stoppedAt, stoppedAtMs);
}

void TestStreamWatch::aStreamNotYetStartedIsLeftToTheGame()
{
    StreamWatch watch;
    for (int ms = 0; ms <= 20000; ms += 200)
        QCOMPARE(watch.look(at(ms), 0, 0), Verdict::Starting);
    QVERIFY(!watch.seenMoving());
    // Its first movement, however late, makes it playing.
    QCOMPARE(watch.look(at(20200), 1764, 0), Verdict::Playing);
    QVERIFY(watch.seenMoving());
}

void TestStreamWatch::aReopenedStreamIsWatchedAfresh()
{
    StreamWatch watch;
    watch.look(at(0), 0, 0);
    watch.look(at(100), 1764, 70000);
    QCOMPARE(watch.look(at(1000), 1764, 70000), Verdict::Stopped);

    // A fresh stream counts from zero again and may take its time to start.
    watch.restart();
    QCOMPARE(watch.look(at(1100), 0, 0), Verdict::Starting);
    QCOMPARE(watch.look(at(3000), 0, 0), Verdict::Starting);
    QCOMPARE(watch.look(at(3100), 1764, 0), Verdict::Playing);
    QCOMPARE(watch.look(at(3800), 1764, 0), Verdict::Playing);
    QCOMPARE(watch.look(at(3850), 1764, 0), Verdict::Stopped);
}

QTEST_GUILESS_MAIN(TestStreamWatch)
#include "tst_stream_watch.moc"
