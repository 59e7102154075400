// The sinking ceiling and the poison bug.

#include "tests/exam_fixture.h"

#include <QTest>

using exam::Control;
using exam::TimerId;

class Hazards : public QObject {
    Q_OBJECT

private slots:
    void bugStingsAfterItsCountOfTicks_data();
    void bugStingsAfterItsCountOfTicks();
    void aLowBallSquashesTheBug_data();
    void aLowBallSquashesTheBug();
    void aSquashedBugDoesNotStingInTheSameTick();
    void ceilingSinksWithoutAFloor();
    void pastTheLastRowNoBallCanBeHit();
};

void Hazards::bugStingsAfterItsCountOfTicks_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("ticks");
    QTest::newRow("as loaded") << -240 << 385;
    QTest::newRow("after a retry") << -200 << 377;
    QTest::newRow("after a squash") << -500 << 437;
}

void Hazards::bugStingsAfterItsCountOfTicks()
{
    QFETCH(int, start);
    QFETCH(int, ticks);
    ExamFixture f;
    f.armLevel(5);
    f.s.ball1.left = 3000; // ball 1 stays high and away
    f.s.ball1.top = 40;
    f.s.bug.left = start;
    for (int i = 1; i < ticks; ++i)
        QVERIFY(f.exam.tick(TimerId::Bug));
    QCOMPARE(f.s.bug.left, 1680); // on the line: no sting yet
    QVERIFY(!f.s.failureBanner.visible);
    f.host.clearAll();
    QVERIFY(f.exam.tick(TimerId::Bug));
    QCOMPARE(f.s.bug.left, 1685);
    QVERIFY(f.s.failureBanner.visible);
    QCOMPARE(f.s.failureBanner.top, 1320);
    QVERIFY(!f.s.hitMark.visible);
    QVERIFY(f.host.cues.empty()); // a sting makes no sound
    QVERIFY(!f.exam.tick(TimerId::Bug));
}

void Hazards::aLowBallSquashesTheBug_data()
{
    // The bug stands at 1000 and steps to 1005 first; the window is
    // 915 < Left < 1485 and Top > 3720.
    QTest::addColumn<int>("ball");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<bool>("squashed");
    for (int ball : {1, 2}) {
        QTest::addRow("ball %d just inside the left edge", ball) << ball << 916 << 3740 << true;
        QTest::addRow("ball %d on the left edge", ball) << ball << 915 << 3740 << false;
        QTest::addRow("ball %d just inside the right edge", ball) << ball << 1484 << 4040 << true;
        QTest::addRow("ball %d on the right edge", ball) << ball << 1485 << 4040 << false;
        QTest::addRow("ball %d too high", ball) << ball << 1000 << 3720 << false;
    }
}

void Hazards::aLowBallSquashesTheBug()
{
    QFETCH(int, ball);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(bool, squashed);
    ExamFixture f;
    f.armLevel(7);
    f.s.ball1 = {3000, 40, 480, 480, true};
    f.s.ball2 = {3000, 40, 480, 480, false}; // hidden balls squash all the same
    exam::Image &b = ball == 1 ? f.s.ball1 : f.s.ball2;
    b.left = left;
    b.top = top;
    f.s.bug.left = 1000;
    f.exam.tick(TimerId::Bug);
    QCOMPARE(f.s.bug.left, squashed ? -500 : 1005);
}

void Hazards::aSquashedBugDoesNotStingInTheSameTick()
{
    ExamFixture f;
    f.armLevel(5);
    f.s.bug.left = 1680;
    f.s.ball1.left = 1700;
    f.s.ball1.top = 3840;
    f.exam.tick(TimerId::Bug);
    QCOMPARE(f.s.bug.left, -500);
    QVERIFY(f.s.timers[TimerId::Bug].enabled);
    QVERIFY(!f.s.failureBanner.visible);

    // A bug still at its design place is squashed at once by ball 1 at its start.
    ExamFixture g;
    g.armLevel(5);
    QCOMPARE(g.s.bug.left, -240);
    g.exam.tick(TimerId::Bug);
    QCOMPARE(g.s.bug.left, -500);
}

void Hazards::ceilingSinksWithoutAFloor()
{
    ExamFixture f;
    f.armLevel(4);
    QCOMPARE(f.s.timers[TimerId::Ceiling].interval, 220);
    f.ticks(TimerId::Ceiling, 1000);
    QCOMPARE(f.s.ceiling.top, -240 + 10000);
    QVERIFY(f.s.timers[TimerId::Ceiling].enabled);
    QVERIFY(!f.s.failureBanner.visible);
}

void Hazards::pastTheLastRowNoBallCanBeHit()
{
    ExamFixture f;
    f.armLevel(3);
    f.ticks(TimerId::Ceiling, 386);
    QCOMPARE(f.s.ceiling.top + 420, 4040); // not yet past the lowest row
    f.exam.tick(TimerId::Ceiling);
    QCOMPARE(f.s.ceiling.top, 3630);

    // Ball 1 now shuttles between 3940 and 4040 and is never hit, even
    // while it crosses the examinee's zone.
    f.s.ball1.left = 0;
    f.s.ball1.top = 4040;
    f.s.ball1Vertical = exam::Vertical::Down;
    int lowest = 0, highest = 10000;
    for (int i = 0; i < 300; ++i) {
        f.exam.tick(TimerId::Ball1);
        lowest = std::max(lowest, f.s.ball1.top);
        highest = std::min(highest, f.s.ball1.top);
    }
    QCOMPARE(highest, 3940);
    QCOMPARE(lowest, 4040);
    QVERIFY(f.s.timers[TimerId::Ball1].enabled);
    QVERIFY(!f.s.hitMark.visible);
}

QTEST_APPLESS_MAIN(Hazards)
#include "tst_hazards.moc"
