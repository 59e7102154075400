// The P.K. and DEL gauges and the deflect command 屈折.

#include "tests/exam_fixture.h"

#include <QTest>

using exam::Control;
using exam::Cue;
using exam::TimerId;

// Drives the rules one tick or click at a time through the fixture and reads the gauge widths
// straight from its state. Each Ball1 tick feeds the P.K. gauge first, and DEL grows only in ticks
// that find or leave P.K. full. Deflect spends the whole P.K. gauge, so it also holds DEL back
// until P.K. is full again. Tests that need a particular fill write the widths directly instead of
// ticking up to them.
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
    f.s.ball1.left = 0;
    f.s.ball1.top = 40;
    // Keep ball 1 out of the hit zone: park it in the top row, bouncing sideways.
    auto tick = [&] {
        // The position is put back after the tick, so each tick starts from the same height and
        // the ball never descends however long the loop runs.
        f.exam.tick(TimerId::Ball1);
        f.s.ball1.top = 40;
        f.s.ball1Vertical = exam::Vertical::Down;
    };
    for (int i = 1; i <= 49; ++i)
        tick();
    QCOMPARE(f.s.pkGauge.width, 2450);
    QCOMPARE(f.s.delGauge.width, 0);
    tick(); // tick 50: P.K. full, and DEL grows in the same tick
    QCOMPARE(f.s.pkGauge.width, 2500);
    QCOMPARE(f.s.delGauge.width, 4);
    // DEL gains 4 a tick from tick 50 on, so ticks 50 to 674 are 625 steps and 625 * 4 = 2500.
    for (int i = 51; i <= 674; ++i)
        tick();
    QCOMPARE(f.s.delGauge.width, 2500);
    f.exam.click(Control::Erase); // exactly 2500 does not erase
    QCOMPARE(f.s.level, 1);
    QVERIFY(f.host.cues.empty());
    // One more step gives 2504, the first width above 2500 that DEL can reach in steps of 4 from
    // empty.
    tick(); // tick 675
    QCOMPARE(f.s.delGauge.width, 2504);
    f.exam.click(Control::Erase);
    QCOMPARE(f.s.level, 2);
}

void Gauges::delGaugeStopsAt2512()
{
    ExamFixture f;
    f.armLevel(1);
    f.s.pkGauge.width = 2500;
    f.s.delGauge.width = 2504;
    f.s.ball1.top = 40;
    f.exam.tick(TimerId::Ball1);
    QCOMPARE(f.s.delGauge.width, 2508);
    f.exam.tick(TimerId::Ball1);
    QCOMPARE(f.s.delGauge.width, 2512);
    // P.K. is still full here, so it is DEL's own limit that stops the growth: 2508 still took a
    // step, 2512 does not.
    f.exam.tick(TimerId::Ball1);
    QCOMPARE(f.s.delGauge.width, 2512);
    QCOMPARE(f.s.pkGauge.width, 2500);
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

// No level is armed, so the gauge width alone decides. A refused click must leave the width as it
// was, 2450 included, and an accepted one empties it and turns only the sideways directions.
void Gauges::deflectNeedsAFullPkGauge()
{
    QFETCH(int, pk);
    QFETCH(bool, acts);
    ExamFixture f;
    f.s.pkGauge.width = pk;
    f.s.ball1Sideways = exam::Sideways::Right;
    f.s.ball2Sideways = exam::Sideways::Left;
    f.exam.click(Control::Deflect);
    QCOMPARE(f.host.cues, acts ? std::vector{Cue::Deflect} : std::vector<Cue>{});
    QCOMPARE(f.s.ball1Sideways, acts ? exam::Sideways::Left : exam::Sideways::Right);
    QCOMPARE(f.s.ball2Sideways, acts ? exam::Sideways::Right : exam::Sideways::Left);
    QCOMPARE(f.s.pkGauge.width, acts ? 0 : pk);
    QCOMPARE(f.s.ball1Vertical, exam::Vertical::Up);
}

void Gauges::pkRefillsIn50TicksWithoutDelGrowing()
{
    ExamFixture f;
    f.armLevel(1);
    f.s.pkGauge.width = 2500;
    f.s.delGauge.width = 1000;
    // The click empties P.K. but leaves DEL at 1000, so the 49 ticks below bring P.K. to 49 * 50 =
    // 2450 with DEL unchanged.
    f.exam.click(Control::Deflect);
    for (int i = 1; i <= 49; ++i) {
        f.s.ball1.top = 40; // out of the hit zone
        f.exam.tick(TimerId::Ball1);
    }
    QCOMPARE(f.s.pkGauge.width, 2450);
    QCOMPARE(f.s.delGauge.width, 1000);
    // The 50th tick fills P.K., and DEL takes its 4 in that same tick.
    f.exam.tick(TimerId::Ball1);
    QCOMPARE(f.s.pkGauge.width, 2500);
    QCOMPARE(f.s.delGauge.width, 1004);
}

void Gauges::deflectReversesBothBallsEvenWhenNothingMoves()
{
    // Deflecting twice restarts the cue twice; each deflect needs a full gauge.
    ExamFixture f;
    f.s.pkGauge.width = 2500;
    f.exam.click(Control::Deflect);
    // Refilled by hand, because the click before emptied the gauge and no Ball1 tick runs here to
    // fill it.
    f.s.pkGauge.width = 2500;
    f.exam.click(Control::Deflect);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(f.host.cues, (std::vector{Cue::Deflect, Cue::Deflect}));
    QCOMPARE(f.s.ball1Sideways, exam::Sideways::Right);
    QCOMPARE(f.s.ball2Sideways, exam::Sideways::Right);
    f.s.pkGauge.width = 2500;
    f.exam.click(Control::Deflect);
    QCOMPARE(f.s.ball2Sideways, exam::Sideways::Left); // ball 2 starts the next two-ball level going left
    QVERIFY(!f.s.timers[TimerId::Ball1].enabled);
}

void Gauges::gaugesOnlyMoveWithBall1()
{
    ExamFixture f;
    f.armLevel(2);
    f.ticks(TimerId::Ball2, 20);
    f.ticks(TimerId::Ceiling, 5); // stopped in level 2: not delivered
    QCOMPARE(f.s.pkGauge.width, 0);
    QCOMPARE(f.s.delGauge.width, 0);
    // Two steps of 50 from an empty gauge, which shows that the 20 Ball2 ticks before added
    // nothing.
    f.ticks(TimerId::Ball1, 2);
    QCOMPARE(f.s.pkGauge.width, 100);
}

QTEST_APPLESS_MAIN(Gauges)
#include "tst_gauges.moc"
