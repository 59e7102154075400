// The game's pace on the real clock: the one wake-up the examination window
// arms for its next timer deadline, on a timerfd or on the platform timer,
// and effect steps that keep their length.

#include "app/windows/effect_durations.h"
#include "app/windows/tick_source.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <thread>

Q_DECLARE_METATYPE(app::TickKind)

class GamePace : public QObject {
    Q_OBJECT

private slots:
    void init();
    void sourceIsTheOneAskedFor_data();
    void sourceIsTheOneAskedFor();
    void wakesOnceNeverEarly_data();
    void wakesOnceNeverEarly();
    void keepsAGridOfDeadlines_data();
    void keepsAGridOfDeadlines();
    void passedDeadlineWakesAtOnce_data();
    void passedDeadlineWakesAtOnce();
    void cancelledWakeUpNeverComes_data();
    void cancelledWakeUpNeverComes();
    void rearmingReplacesTheDeadline_data();
    void rearmingReplacesTheDeadline();
    void goesQuietlyWhileArmed_data();
    void goesQuietlyWhileArmed();
    void platformTimerCanBeAskedForFromOutside();
    void effectStepsLastTheirLength();

private:
    static void bothKinds();
};

void GamePace::init()
{
    // A notifier left on a closed descriptor, or any other complaint of Qt's.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    qunsetenv("POMURU_TICKS");
}

void GamePace::bothKinds()
{
    QTest::addColumn<app::TickKind>("kind");
    QTest::newRow("finest") << app::TickKind::Finest;
    QTest::newRow("platform timer") << app::TickKind::PlatformTimer;
}

void GamePace::sourceIsTheOneAskedFor_data()
{
    QTest::addColumn<app::TickKind>("kind");
    QTest::addColumn<QString>("described");
#ifdef Q_OS_LINUX
    QTest::newRow("finest on Linux is a timerfd") << app::TickKind::Finest << QStringLiteral("timerfd");
#endif
    QTest::newRow("platform timer") << app::TickKind::PlatformTimer << QStringLiteral("QTimer");
}

void GamePace::sourceIsTheOneAskedFor()
{
    QFETCH(app::TickKind, kind);
    QFETCH(QString, described);
    QCOMPARE(app::makeTickSource(kind)->describe(), described);
}

void GamePace::wakesOnceNeverEarly_data()
{
    bothKinds();
}

void GamePace::wakesOnceNeverEarly()
{
    QFETCH(app::TickKind, kind);
    const auto ticks = app::makeTickSource(kind);
    QSignalSpy woke(ticks.get(), &app::TickSource::woke);
    const std::int64_t deadline = ticks->nowUs() + 15'625;
    std::int64_t wokeAt = 0;
    connect(ticks.get(), &app::TickSource::woke, this, [&] { wokeAt = ticks->nowUs(); });
    ticks->wakeAt(deadline);
    QVERIFY(woke.wait(1000));
    QVERIFY2(wokeAt >= deadline, qPrintable(QString::number(deadline - wokeAt)));
    // One-shot: no second wake-up, and an expiry that was read does not
    // keep the event loop busy.
    QTest::qWait(100);
    QCOMPARE(woke.count(), 1);
}

void GamePace::keepsAGridOfDeadlines_data()
{
    bothKinds();
}

void GamePace::keepsAGridOfDeadlines()
{
    // Re-armed at each wake-up to the next 64 Hz deadline, as the window
    // does (a deadline that has passed meanwhile included): every wake-up
    // comes at or after its own deadline.
    QFETCH(app::TickKind, kind);
    const auto ticks = app::makeTickSource(kind);
    const std::int64_t start = ticks->nowUs();
    int count = 0;
    std::int64_t deadline = start + 15'625;
    bool early = false;
    connect(ticks.get(), &app::TickSource::woke, this, [&] {
        early = early || ticks->nowUs() < deadline;
        ++count;
        deadline += 15'625;
        ticks->wakeAt(deadline);
    });
    ticks->wakeAt(deadline);
    QTRY_VERIFY_WITH_TIMEOUT(count >= 32, 5000);
    ticks->cancel();
    QVERIFY(!early);
}

void GamePace::passedDeadlineWakesAtOnce_data()
{
    bothKinds();
}

void GamePace::passedDeadlineWakesAtOnce()
{
    QFETCH(app::TickKind, kind);
    const auto ticks = app::makeTickSource(kind);
    QSignalSpy woke(ticks.get(), &app::TickSource::woke);
    ticks->wakeAt(ticks->nowUs() - 1'000'000);
    QVERIFY(woke.wait(1000));
    ticks->wakeAt(0); // the clock's own zero
    QVERIFY(woke.wait(1000));
    QCOMPARE(woke.count(), 2);
}

void GamePace::cancelledWakeUpNeverComes_data()
{
    bothKinds();
}

void GamePace::cancelledWakeUpNeverComes()
{
    QFETCH(app::TickKind, kind);
    const auto ticks = app::makeTickSource(kind);
    QSignalSpy woke(ticks.get(), &app::TickSource::woke);
    ticks->wakeAt(ticks->nowUs() + 20'000);
    std::this_thread::sleep_for(std::chrono::milliseconds(40)); // expired, not yet handled
    ticks->cancel();
    QTest::qWait(100);
    QCOMPARE(woke.count(), 0);
}

void GamePace::rearmingReplacesTheDeadline_data()
{
    bothKinds();
}

void GamePace::rearmingReplacesTheDeadline()
{
    QFETCH(app::TickKind, kind);
    const auto ticks = app::makeTickSource(kind);
    QSignalSpy woke(ticks.get(), &app::TickSource::woke);
    const std::int64_t later = ticks->nowUs() + 150'000;
    ticks->wakeAt(ticks->nowUs() + 10'000);
    ticks->wakeAt(later);
    std::int64_t wokeAt = 0;
    connect(ticks.get(), &app::TickSource::woke, this, [&] { wokeAt = ticks->nowUs(); });
    QVERIFY(woke.wait(2000));
    QVERIFY(wokeAt >= later);
    QTest::qWait(50);
    QCOMPARE(woke.count(), 1);
}

void GamePace::goesQuietlyWhileArmed_data()
{
    bothKinds();
}

void GamePace::goesQuietlyWhileArmed()
{
    QFETCH(app::TickKind, kind);
    {
        const auto ticks = app::makeTickSource(kind);
        ticks->wakeAt(ticks->nowUs() + 1000);
        std::this_thread::sleep_for(std::chrono::milliseconds(5)); // expired and unread
    }
    QTest::qWait(50); // the event loop sees no orphaned descriptor (failOnWarning)
}

void GamePace::platformTimerCanBeAskedForFromOutside()
{
    qputenv("POMURU_TICKS", "qtimer");
    QCOMPARE(app::makeTickSource()->describe(), QStringLiteral("QTimer"));
    qunsetenv("POMURU_TICKS");
}

void GamePace::effectStepsLastTheirLength()
{
    using namespace std::chrono;
    app::StepClock clock;
    // Ten steps of 5 ms end 50 ms after the first began, even when each is
    // shown a little late: the deadline runs on from the last one.
    std::int64_t now = 1'000'000;
    std::optional<std::int64_t> end;
    for (int i = 0; i < 10; ++i) {
        end = clock.stepEnd(milliseconds(5), now);
        QVERIFY(end);
        now = *end + 700; // the step's wake-up came 0.7 ms late
    }
    QCOMPARE(*end, 1'000'000 + 50'000);

    // Long after the last step, a new effect starts its own run.
    QCOMPARE(clock.stepEnd(milliseconds(5), 2'000'000), std::optional<std::int64_t>(2'005'000));
    // A step that takes no time is not waited for.
    QVERIFY(!clock.stepEnd(microseconds::zero(), 2'001'000));
}

QTEST_MAIN(GamePace)
#include "tst_game_timer.moc"
