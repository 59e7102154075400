// The game's pace: timers on a running deadline (64 Hz for the interval 1,
// no piling up of late ticks) and effect steps that keep their length.

#include "game_timer.h"
#include "pacing.h"
#include "tick_schedule.h"

#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <thread>

namespace {
constexpr std::int64_t kMs = 1'000'000; // nanoseconds
}

class GamePace : public QObject {
    Q_OBJECT

private slots:
    void scheduleKeepsTheAveragePeriod_data();
    void scheduleKeepsTheAveragePeriod();
    void lateTickStartsTheScheduleAgain();
    void scheduleIsNeverEarly();
    void timerFollowsTheStateTimer_data();
    void timerFollowsTheStateTimer();
    void stoppedTimerDeliversNothing();
    void ticksMissedWhileBusyComeOnce();
    void effectStepsLastTheirLength();
};

void GamePace::scheduleKeepsTheAveragePeriod_data()
{
    QTest::addColumn<int>("intervalUs");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("totalMs");
    QTest::newRow("64 Hz: 15.625 ms") << 15625 << 64 << 1000;
    QTest::newRow("60 ms bug") << 60000 << 10 << 600;
    QTest::newRow("220 ms ceiling") << 220000 << 5 << 1100;
}

void GamePace::scheduleKeepsTheAveragePeriod()
{
    QFETCH(int, intervalUs);
    QFETCH(int, ticks);
    QFETCH(int, totalMs);

    // The platform fires exactly when asked, in whole milliseconds.
    app::TickSchedule schedule;
    std::int64_t now = 0;
    schedule.start(std::int64_t{intervalUs} * 1000, now);
    QList<int> waits;
    for (int i = 0; i < ticks; ++i) {
        const int wait = schedule.msUntilDeadline(now);
        waits << wait;
        now += wait * kMs;
        schedule.ticked(now);
    }
    QCOMPARE(now, totalMs * kMs);
    if (intervalUs == 15625) // 15 and 16 ms in turn, never more apart
        for (const int wait : waits)
            QVERIFY2(wait == 15 || wait == 16, qPrintable(QString::number(wait)));
}

void GamePace::lateTickStartsTheScheduleAgain()
{
    app::TickSchedule schedule;
    schedule.start(15'625'000, 0);
    schedule.ticked(100 * kMs); // the game was busy for six periods
    QCOMPARE(schedule.deadlineNs(), 100 * kMs + 15'625'000);
    QCOMPARE(schedule.msUntilDeadline(100 * kMs), 16);
}

void GamePace::scheduleIsNeverEarly()
{
    app::TickSchedule schedule;
    schedule.start(15'625'000, 3);
    QCOMPARE(schedule.msUntilDeadline(3), 16);
    QCOMPARE(schedule.msUntilDeadline(15'625'003), 0);
    QCOMPARE(schedule.msUntilDeadline(20 * kMs), 0);
}

void GamePace::timerFollowsTheStateTimer_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("running");
    QTest::addColumn<qint64>("periodUs");

    QTest::newRow("stopped") << false << 1 << false << 0LL;
    QTest::newRow("1 ms asks for the platform's fastest") << true << 1 << true << 15625LL;
    QTest::newRow("10 ms is faster still") << true << 10 << true << 15625LL;
    QTest::newRow("60 ms") << true << 60 << true << 60000LL;
    QTest::newRow("1400 ms") << true << 1400 << true << 1400000LL;
}

void GamePace::timerFollowsTheStateTimer()
{
    QFETCH(bool, enabled);
    QFETCH(int, interval);
    QFETCH(bool, running);
    QFETCH(qint64, periodUs);

    app::GameTimer timer(nullptr, QStringLiteral("Timer1"));
    timer.follow({enabled, interval});
    QCOMPARE(timer.isRunning(), running);
    if (running)
        QCOMPARE(timer.periodUs(), periodUs);
    timer.follow({false, interval});
    QVERIFY(!timer.isRunning());
}

void GamePace::stoppedTimerDeliversNothing()
{
    app::GameTimer timer(nullptr, QStringLiteral("Timer2"));
    QSignalSpy ticks(&timer, &app::GameTimer::ticked);
    timer.expire();
    QCOMPARE(ticks.count(), 0);
    timer.follow({true, 1});
    timer.expire();
    QCOMPARE(ticks.count(), 1);
    timer.stop();
    QTest::qWait(50);
    QCOMPARE(ticks.count(), 1);
}

void GamePace::ticksMissedWhileBusyComeOnce()
{
    app::GameTimer timer(nullptr, QStringLiteral("Timer1"));
    QSignalSpy ticks(&timer, &app::GameTimer::ticked);
    timer.follow({true, 1});
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // a long handler: 12 ticks fall due
    QCoreApplication::processEvents();
    QCOMPARE(ticks.count(), 1);
}

void GamePace::effectStepsLastTheirLength()
{
    using namespace std::chrono;
    app::StepClock clock;
    const auto start = steady_clock::now();
    for (int i = 0; i < 10; ++i)
        clock.wait(milliseconds(5));
    QVERIFY(steady_clock::now() - start >= milliseconds(50));

    const auto instant = steady_clock::now();
    for (int i = 0; i < 1000; ++i)
        clock.wait(microseconds::zero());
    QVERIFY(steady_clock::now() - instant < milliseconds(50)); // no waiting at all
}

QTEST_MAIN(GamePace)
#include "tst_game_timer.moc"
