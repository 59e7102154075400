// The P.K. and DEL gauges and the deflect command 屈折.

#include "tests/exam_fixture.h"

#include <QTest>

using exam::Control;
using exam::Cue;
using exam::TimerId;

class Gauges : public QObject {
    Q_OBJECT

private slots:
    void gaugesFillAtTheirPace();
    void delGaugeStopsAt2512();
    void deflectNeedsAFullPkGauge_data();
    void deflectNeedsAFullPkGauge();
    void pkRefillsIn50TicksWithoutDelGrowing();
    void deflectReversesBothBallsEvenWhenNothingMoves();
    void gaugesOnlyMoveWithBall1();
};

void Gauges::gaugesFillAtTheirPace()
{
    ExamFixture f;
    f.armLevel(1);
    f.s.Image1.left = 0;
    f.s.Image1.top = 40;
    // Keep ball 1 out of the hit zone: park it in the top row, bouncing sideways.
    auto tick = [&] {
        f.exam.tick(TimerId::Timer1);
        f.s.Image1.top = 40;
        f.s.tate1 = exam::Vertical::Down;
    };
    for (int i = 1; i <= 49; ++i)
        tick();
    QCOMPARE(f.s.Shape3.width, 2450);
    QCOMPARE(f.s.Shape4.width, 0);
    tick(); // tick 50: P.K. full, and DEL grows in the same tick
    QCOMPARE(f.s.Shape3.width, 2500);
    QCOMPARE(f.s.Shape4.width, 4);
    for (int i = 51; i <= 674; ++i)
        tick();
    QCOMPARE(f.s.Shape4.width, 2500);
    f.exam.click(Control::Command2); // exactly 2500 does not erase
    QCOMPARE(f.s.reberu, 1);
    QVERIFY(f.host.cues.empty());
    tick(); // tick 675
    QCOMPARE(f.s.Shape4.width, 2504);
    f.exam.click(Control::Command2);
    QCOMPARE(f.s.reberu, 2);
}

void Gauges::delGaugeStopsAt2512()
{
    ExamFixture f;
    f.armLevel(1);
    f.s.Shape3.width = 2500;
    f.s.Shape4.width = 2504;
    f.s.Image1.top = 40;
    f.exam.tick(TimerId::Timer1);
    QCOMPARE(f.s.Shape4.width, 2508);
    f.exam.tick(TimerId::Timer1);
    QCOMPARE(f.s.Shape4.width, 2512);
    f.exam.tick(TimerId::Timer1);
    QCOMPARE(f.s.Shape4.width, 2512);
    QCOMPARE(f.s.Shape3.width, 2500);
}

void Gauges::deflectNeedsAFullPkGauge_data()
{
    QTest::addColumn<int>("pk");
    QTest::addColumn<bool>("acts");
    QTest::newRow("design sliver") << 15 << false;
    QTest::newRow("empty") << 0 << false;
    QTest::newRow("one step short") << 2450 << false;
    QTest::newRow("full") << 2500 << true;
}

void Gauges::deflectNeedsAFullPkGauge()
{
    QFETCH(int, pk);
    QFETCH(bool, acts);
    ExamFixture f;
    f.s.Shape3.width = pk;
    f.s.yoko1 = exam::Sideways::Right;
    f.s.yoko2 = exam::Sideways::Left;
    f.exam.click(Control::Command1);
    QCOMPARE(f.host.cues, acts ? std::vector{Cue::OTO3} : std::vector<Cue>{});
    QCOMPARE(f.s.yoko1, acts ? exam::Sideways::Left : exam::Sideways::Right);
    QCOMPARE(f.s.yoko2, acts ? exam::Sideways::Right : exam::Sideways::Left);
    QCOMPARE(f.s.Shape3.width, acts ? 0 : pk);
    QCOMPARE(f.s.tate1, exam::Vertical::Up);
}

void Gauges::pkRefillsIn50TicksWithoutDelGrowing()
{
    ExamFixture f;
    f.armLevel(1);
    f.s.Shape3.width = 2500;
    f.s.Shape4.width = 1000;
    f.exam.click(Control::Command1);
    for (int i = 1; i <= 49; ++i) {
        f.s.Image1.top = 40; // out of the hit zone
        f.exam.tick(TimerId::Timer1);
    }
    QCOMPARE(f.s.Shape3.width, 2450);
    QCOMPARE(f.s.Shape4.width, 1000);
    f.exam.tick(TimerId::Timer1);
    QCOMPARE(f.s.Shape3.width, 2500);
    QCOMPARE(f.s.Shape4.width, 1004);
}

void Gauges::deflectReversesBothBallsEvenWhenNothingMoves()
{
    // Deflecting twice restarts the cue twice; each deflect needs a full gauge.
    ExamFixture f;
    f.s.Shape3.width = 2500;
    f.exam.click(Control::Command1);
    f.s.Shape3.width = 2500;
    f.exam.click(Control::Command1);
    QCOMPARE(f.host.cues, (std::vector{Cue::OTO3, Cue::OTO3}));
    QCOMPARE(f.s.yoko1, exam::Sideways::Right);
    QCOMPARE(f.s.yoko2, exam::Sideways::Right);
    f.s.Shape3.width = 2500;
    f.exam.click(Control::Command1);
    QCOMPARE(f.s.yoko2, exam::Sideways::Left); // ball 2 starts the next two-ball level going left
    QVERIFY(!f.s.timers[TimerId::Timer1].enabled);
}

void Gauges::gaugesOnlyMoveWithBall1()
{
    ExamFixture f;
    f.armLevel(2);
    f.ticks(TimerId::Timer2, 20);
    f.ticks(TimerId::Timer3, 5); // stopped in level 2: not delivered
    QCOMPARE(f.s.Shape3.width, 0);
    QCOMPARE(f.s.Shape4.width, 0);
    f.ticks(TimerId::Timer1, 2);
    QCOMPARE(f.s.Shape3.width, 100);
}

QTEST_APPLESS_MAIN(Gauges)
#include "tst_gauges.moc"
