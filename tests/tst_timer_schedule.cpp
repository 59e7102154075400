// When the examination's timers tick: the one schedule the window and the
// simulator share.

#include "exam/examination.h"
#include "exam/null_host.h"
#include "exam/timer_schedule.h"

#include <QTest>

#include <vector>

using exam::TimerId;
using exam::TimerSchedule;
using Timers = std::array<exam::Timer, exam::kTimers.size()>;

namespace {

constexpr std::int64_t kStart = 1'000'000; // the clock's zero is nobody's business

Timers only(TimerId id, int interval)
{
    Timers timers{};
    timers[static_cast<std::size_t>(id)] = {true, interval};
    return timers;
}

// Every tick due by `untilUs`, each taken at its own moment, as on a clock
// that wakes exactly on time.
std::vector<std::pair<TimerId, std::int64_t>> ticksUntil(TimerSchedule &schedule, std::int64_t untilUs)
{
    std::vector<std::pair<TimerId, std::int64_t>> ticks;
    for (std::optional<TimerSchedule::Due> due; (due = schedule.next()) && due->atUs <= untilUs;) {
        if (schedule.take(due->atUs) != due->timer) {
            QTest::qFail("the tick next() named was not the one taken", __FILE__, __LINE__);
            break;
        }
        ticks.emplace_back(due->timer, due->atUs);
    }
    return ticks;
}

} // namespace

class TimerScheduleTest : public QObject {
    Q_OBJECT

private slots:
    void tickCountFollowsTheEffectiveInterval_data();
    void tickCountFollowsTheEffectiveInterval();
    void whatRestartsACount_data();
    void whatRestartsACount();
    void ticksDueTogetherComeInTimerOrder();
    void lateTickComesOnce_data();
    void lateTickComesOnce();
    void nothingIsDueBeforeItsMoment();
    void heldTimeDoesNotCount();
    void nothingFallsDueWhileHeld();
    void stoppedTimerIsForgotten();
    void unloadedWindowHasNoTimers();
};

void TimerScheduleTest::tickCountFollowsTheEffectiveInterval_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<std::int64_t>("runUs");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<std::int64_t>("periodUs");
    QTest::newRow("1 ms runs at 64 Hz") << 1 << std::int64_t{1'000'000} << 64 << std::int64_t{15625};
    QTest::newRow("15 ms too") << 15 << std::int64_t{1'000'000} << 64 << std::int64_t{15625};
    QTest::newRow("16 ms as asked") << 16 << std::int64_t{1'000'000} << 62 << std::int64_t{16000};
    QTest::newRow("60 ms bug") << 60 << std::int64_t{600'000} << 10 << std::int64_t{60000};
    QTest::newRow("500 ms blink") << 500 << std::int64_t{1'999'999} << 3 << std::int64_t{500000};
    QTest::newRow("1400 ms ceiling") << 1400 << std::int64_t{14'000'000} << 10 << std::int64_t{1400000};
}

void TimerScheduleTest::tickCountFollowsTheEffectiveInterval()
{
    QFETCH(int, interval);
    QFETCH(std::int64_t, runUs);
    QFETCH(int, ticks);
    QFETCH(std::int64_t, periodUs);

    TimerSchedule schedule;
    schedule.follow(only(TimerId::Ceiling, interval), kStart);
    QCOMPARE(schedule.periodUs(TimerId::Ceiling), periodUs);
    const auto delivered = ticksUntil(schedule, kStart + runUs);
    QCOMPARE(static_cast<int>(delivered.size()), ticks);
    for (std::size_t i = 0; i < delivered.size(); ++i) // on the grid: no drift
        QCOMPARE(delivered[i].second, kStart + static_cast<std::int64_t>(i + 1) * periodUs);
}

void TimerScheduleTest::whatRestartsACount_data()
{
    // Ball 2's timer runs at 100 ms from kStart; 40 ms later a handler leaves it as
    // `after` says (and, for "stopped in between", a handler before that
    // stopped it). When does it tick next?
    QTest::addColumn<bool>("stoppedInBetween");
    QTest::addColumn<int>("afterInterval");
    QTest::addColumn<std::int64_t>("nextAtUs");
    QTest::newRow("Interval left as it was, or set to it again") << false << 100 << kStart + 100'000;
    QTest::newRow("Interval set to a new value") << false << 200 << kStart + 40'000 + 200'000;
    QTest::newRow("new Interval with the same pace") << false << 5 << kStart + 40'000 + 15'625;
    QTest::newRow("stopped, then enabled again") << true << 100 << kStart + 40'000 + 100'000;
}

void TimerScheduleTest::whatRestartsACount()
{
    QFETCH(bool, stoppedInBetween);
    QFETCH(int, afterInterval);
    QFETCH(std::int64_t, nextAtUs);

    TimerSchedule schedule;
    schedule.follow(only(TimerId::Ball2, 100), kStart);
    if (stoppedInBetween)
        schedule.follow(Timers{}, kStart + 20'000);
    schedule.follow(only(TimerId::Ball2, afterInterval), kStart + 40'000);
    QCOMPARE_EQ(schedule.next(), std::optional(TimerSchedule::Due{TimerId::Ball2, nextAtUs}));
}

void TimerScheduleTest::ticksDueTogetherComeInTimerOrder()
{
    // Started in reverse order, at the same moment, with the same pace.
    TimerSchedule schedule;
    Timers timers{};
    for (int i = 4; i >= 0; --i) {
        timers[static_cast<std::size_t>(i)] = {true, 50};
        schedule.follow(timers, kStart);
    }
    const auto delivered = ticksUntil(schedule, kStart + 100'000);
    QCOMPARE(delivered.size(), std::size_t{10});
    for (std::size_t i = 0; i < delivered.size(); ++i) {
        QCOMPARE(delivered[i].first, exam::kTimers[i % 5]);
        QCOMPARE(delivered[i].second, kStart + static_cast<std::int64_t>(i / 5 + 1) * 50'000);
    }
}

void TimerScheduleTest::lateTickComesOnce_data()
{
    QTest::addColumn<std::int64_t>("lateUs");
    QTest::addColumn<std::int64_t>("nextAtUs");
    // A little late: the next keeps to the grid, so the pace does not drift.
    QTest::newRow("0.3 ms late") << std::int64_t{300} << kStart + 2 * 15'625;
    QTest::newRow("just under a period late") << std::int64_t{15'624} << kStart + 2 * 15'625;
    // A period or more late: the missed ones are dropped, the next is a
    // period after the late one.
    QTest::newRow("a period late") << std::int64_t{15'625} << kStart + 15'625 + 15'625 + 15'625;
    QTest::newRow("a busy second") << std::int64_t{1'000'000} << kStart + 15'625 + 1'000'000 + 15'625;
}

void TimerScheduleTest::lateTickComesOnce()
{
    QFETCH(std::int64_t, lateUs);
    QFETCH(std::int64_t, nextAtUs);

    TimerSchedule schedule;
    schedule.follow(only(TimerId::Ball1, 1), kStart);
    const std::int64_t wokeAt = kStart + 15'625 + lateUs;
    QCOMPARE_EQ(schedule.take(wokeAt), std::optional(TimerId::Ball1));
    QCOMPARE_EQ(schedule.take(wokeAt), std::optional<TimerId>()); // once
    QCOMPARE(schedule.next()->atUs, nextAtUs);
}

void TimerScheduleTest::nothingIsDueBeforeItsMoment()
{
    TimerSchedule schedule;
    schedule.follow(only(TimerId::Bug, 60), kStart);
    QCOMPARE_EQ(schedule.take(kStart + 59'999), std::optional<TimerId>());
    QCOMPARE_EQ(schedule.take(kStart + 60'000), std::optional(TimerId::Bug));
}

void TimerScheduleTest::heldTimeDoesNotCount()
{
    // Ball 1's timer has 10 ms of 15.625 left and the ceiling's 100 of 220 when a box
    // opens; the box stays open for 3 s.
    TimerSchedule schedule;
    Timers timers{};
    timers[0] = {true, 1};
    schedule.follow(timers, kStart - 5'625);
    timers[2] = {true, 220};
    schedule.follow(timers, kStart - 120'000);
    schedule.hold(kStart);
    // What is left is what was left when the hold began, however long it lasts.
    QCOMPARE(schedule.remainingUs(TimerId::Ball1, kStart + 2'000'000), std::optional<std::int64_t>(10'000));
    QCOMPARE(schedule.remainingUs(TimerId::Ceiling, kStart + 2'000'000), std::optional<std::int64_t>(100'000));
    QCOMPARE(schedule.remainingUs(TimerId::Ball2, kStart + 2'000'000), std::optional<std::int64_t>());
    schedule.release(kStart + 3'000'000);
    QCOMPARE(schedule.remainingUs(TimerId::Ball1, kStart + 3'000'000), std::optional<std::int64_t>(10'000));
    QCOMPARE(schedule.remainingUs(TimerId::Ceiling, kStart + 3'000'050), std::optional<std::int64_t>(99'950));
    QCOMPARE(*schedule.dueUs(TimerId::Ball1), kStart + 3'000'000 + 10'000);
    QCOMPARE(*schedule.dueUs(TimerId::Ceiling), kStart + 3'000'000 + 100'000);
    const auto delivered = ticksUntil(schedule, kStart + 3'000'000 + 100'000);
    QCOMPARE(delivered.size(), std::size_t{7}); // ball 1 at 10, 25.6 .. 88.1 ms; the ceiling at 100
    QCOMPARE(delivered.back().first, TimerId::Ceiling);
}

void TimerScheduleTest::nothingFallsDueWhileHeld()
{
    TimerSchedule schedule;
    schedule.follow(only(TimerId::Examiner, 500), kStart);
    schedule.hold(kStart + 100'000);
    QVERIFY(schedule.held());
    QVERIFY(!schedule.next());
    QCOMPARE_EQ(schedule.take(kStart + 10'000'000), std::optional<TimerId>());
    schedule.release(kStart + 10'000'000);
    QVERIFY(!schedule.held());
    QCOMPARE(schedule.next()->atUs, kStart + 10'000'000 + 400'000);
}

void TimerScheduleTest::stoppedTimerIsForgotten()
{
    TimerSchedule schedule;
    schedule.follow(only(TimerId::Ball2, 1), kStart);
    schedule.follow(Timers{}, kStart + 1000);
    QVERIFY(!schedule.running(TimerId::Ball2));
    QCOMPARE(schedule.periodUs(TimerId::Ball2), std::int64_t{0});
    QVERIFY(!schedule.next());
}

void TimerScheduleTest::unloadedWindowHasNoTimers()
{
    exam::NullHost host;
    exam::Examination examination(host);
    examination.click(exam::Control::StartOver);
    TimerSchedule schedule;
    schedule.follow(examination, kStart);
    QVERIFY(schedule.running(TimerId::Examiner)); // the blink, waiting for 確認
    QVERIFY(examination.click(exam::Control::Quit));
    schedule.follow(examination, kStart + 1000);
    QVERIFY(!schedule.next());
}

QTEST_APPLESS_MAIN(TimerScheduleTest)
#include "tst_timer_schedule.moc"
