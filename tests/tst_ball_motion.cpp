// Ball motion: walls, the ceiling line and the hit zone over the examinee.

#include "tests/exam_fixture.h"

#include <QTest>

using exam::Control;
using exam::TimerId;

// Drives the exam tick by tick without a window and checks how a ball moves 100 units sideways and
// 100 vertically per tick. Each test builds a fresh fixture, arms a level, sets or plays the ball
// into a position, delivers ticks for its timer and reads the shared state back. Together they
// show the order within a tick: a wall passed earlier turns the ball before the move, while the
// ceiling line and the hit zone are judged on the place it lands. The enums are declared as
// metatypes so that they can be columns of test data.
Q_DECLARE_METATYPE(exam::Sideways)
Q_DECLARE_METATYPE(exam::Vertical)

class BallMotion : public QObject {
    Q_OBJECT

private slots:
    void ball1FollowsTheWorkedTraceOfLevel1_data();
    void ball1FollowsTheWorkedTraceOfLevel1();
    void ball1IsFirstHitAtTick240();
    void wallsTurnABallOneStepPastTheirLimit_data();
    void wallsTurnABallOneStepPastTheirLimit();
    void hitZoneIsStrictOnEverySide_data();
    void hitZoneIsStrictOnEverySide();
    void ceilingLineTurnsABallDownOnlyInCeilingLevels_data();
    void ceilingLineTurnsABallDownOnlyInCeilingLevels();
    void ball2MovesAlikeButNeverFillsTheGauges();
    void directionFlagsSurviveLevelsAndRestarts();
};

void BallMotion::ball1FollowsTheWorkedTraceOfLevel1_data()
{
    using enum exam::Sideways;
    using enum exam::Vertical;
    // Ticks count from 1. The start columns are the place before that tick; the directions, the
    // place and the gauges after them are what the tick leaves behind.
    QTest::addColumn<int>("tick");
    QTest::addColumn<int>("startLeft");
    QTest::addColumn<int>("startTop");
    QTest::addColumn<exam::Sideways>("sideways");
    QTest::addColumn<exam::Vertical>("vertical");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("pk");
    QTest::addColumn<int>("del");
    QTest::newRow("1") << 1 << 0 << 3840 << Right << Up << 100 << 3740 << 50 << 0;
    QTest::newRow("2") << 2 << 100 << 3740 << Right << Up << 200 << 3640 << 100 << 0;
    QTest::newRow("39") << 39 << 3800 << 40 << Right << Up << 3900 << -60 << 1950 << 0;
    // The ball ended tick 39 at Top -60, past the top limit, so this tick first flips it to Down
    // and then moves it: -60 + 100 = 40.
    QTest::newRow("40") << 40 << 3900 << -60 << Right << Down << 4000 << 40 << 2000 << 0;
    QTest::newRow("43") << 43 << 4200 << 240 << Right << Down << 4300 << 340 << 2150 << 0;
    QTest::newRow("44") << 44 << 4300 << 340 << Left << Down << 4200 << 440 << 2200 << 0;
    // The pk gauge gains 50 a tick and reaches 2500 in tick 50. The del gauge gets its first 4 in
    // that same tick, not in the next one.
    QTest::newRow("50") << 50 << 3700 << 940 << Left << Down << 3600 << 1040 << 2500 << 4;
    // From here pk stays at 2500 while del goes on by 4 a tick: ticks 50 to 81 are 32 ticks, and
    // 32 × 4 = 128.
    QTest::newRow("81") << 81 << 600 << 4040 << Left << Up << 500 << 3940 << 2500 << 128;
    QTest::newRow("88") << 88 << -100 << 3340 << Right << Up << 0 << 3240 << 2500 << 156;
    // This tick lands in the hit zone and still feeds the gauge: ticks 50 to 240 are 191 ticks,
    // and 191 × 4 = 764.
    QTest::newRow("240") << 240 << 2300 << 3540 << Left << Down << 2200 << 3640 << 2500 << 764;
}

void BallMotion::ball1FollowsTheWorkedTraceOfLevel1()
{
    QFETCH(int, tick);
    QFETCH(int, startLeft);
    QFETCH(int, startTop);
    QFETCH(exam::Sideways, sideways);
    QFETCH(exam::Vertical, vertical);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, pk);
    QFETCH(int, del);

    ExamFixture f;
    f.armLevel(1);
    // Every earlier tick must have been accepted. A hit before tick 240 would disable the timer
    // and make this count fall short.
    QCOMPARE(f.ticks(TimerId::Ball1, tick - 1), tick - 1);
    QCOMPARE(f.s.ball1.left, startLeft);
    QCOMPARE(f.s.ball1.top, startTop);
    QCOMPARE(f.s.timers[TimerId::Ball1].enabled, true);

    QVERIFY(f.exam.tick(TimerId::Ball1));
    QCOMPARE(f.s.ball1Sideways, sideways);
    QCOMPARE(f.s.ball1Vertical, vertical);
    QCOMPARE(f.s.ball1.left, left);
    QCOMPARE(f.s.ball1.top, top);
    QCOMPARE(f.s.pkGauge.width, pk);
    QCOMPARE(f.s.delGauge.width, del);
}

// Splits the last row of the trace in two: 239 ticks leave no mark and no cue, and one more brings
// the whole failure at once.
void BallMotion::ball1IsFirstHitAtTick240()
{
    ExamFixture f;
    f.armLevel(1);
    f.ticks(TimerId::Ball1, 239);
    QVERIFY(!f.s.hitMark.visible);
    QVERIFY(f.host.cues.empty());

    f.exam.tick(TimerId::Ball1);
    QVERIFY(f.s.hitMark.visible);
    QCOMPARE(f.host.cues, std::vector{exam::Cue::Collision});
    QVERIFY(!f.s.timers[TimerId::Ball1].enabled);
    QCOMPARE(f.s.failureBanner.top, 1020); // the ball-1 fall
    // The hit disabled the timer, so a further tick is refused and returns false.
    QVERIFY(!f.exam.tick(TimerId::Ball1));
}

// A wall is tested against the place before the move, so a ball may stand one step outside it for
// a tick. At Left 4200 it still goes on to 4300, and only the next tick turns it back to 4200. The
// rows keep clear of the hit zone, so no hit mixes in.
void BallMotion::wallsTurnABallOneStepPastTheirLimit_data()
{
    using enum exam::Sideways;
    using enum exam::Vertical;
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<exam::Sideways>("sideways");
    QTest::addColumn<exam::Vertical>("vertical");
    QTest::addColumn<int>("nextLeft");
    QTest::addColumn<int>("nextTop");
    QTest::newRow("right limit itself goes on") << 4200 << 2040 << Right << Up << 4300 << 1940;
    QTest::newRow("past the right limit turns") << 4300 << 2040 << Right << Up << 4200 << 1940;
    QTest::newRow("left limit itself goes on") << 0 << 2040 << Left << Up << -100 << 1940;
    QTest::newRow("past the left limit turns") << -100 << 2040 << Left << Up << 0 << 1940;
    QTest::newRow("top limit itself goes on") << 1000 << 40 << Right << Up << 1100 << -60;
    QTest::newRow("past the top limit turns") << 1000 << -60 << Right << Up << 1100 << 40;
    QTest::newRow("bottom: 3940 goes on") << 1000 << 3940 << Left << Down << 900 << 4040;
    QTest::newRow("past the bottom limit turns") << 1000 << 4040 << Left << Down << 900 << 3940;
    QTest::newRow("corner turns both ways") << 4300 << -60 << Right << Up << 4200 << 40;
}

void BallMotion::wallsTurnABallOneStepPastTheirLimit()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(exam::Sideways, sideways);
    QFETCH(exam::Vertical, vertical);
    QFETCH(int, nextLeft);
    QFETCH(int, nextTop);

    // Both balls must obey the same limits. Level 2 is used because both timers accept ticks
    // there.
    for (const TimerId timer : {TimerId::Ball1, TimerId::Ball2}) {
        ExamFixture f;
        f.armLevel(2);
        // A reference, so that the checks after the tick read the exam's own state and not a copy
        // taken before it.
        exam::Image &ball = timer == TimerId::Ball1 ? f.s.ball1 : f.s.ball2;
        (timer == TimerId::Ball1 ? f.s.ball1Sideways : f.s.ball2Sideways) = sideways;
        (timer == TimerId::Ball1 ? f.s.ball1Vertical : f.s.ball2Vertical) = vertical;
        ball.left = left;
        ball.top = top;
        f.exam.tick(timer);
        QCOMPARE(ball.left, nextLeft);
        QCOMPARE(ball.top, nextTop);
    }
}

void BallMotion::hitZoneIsStrictOnEverySide_data()
{
    // The place the ball lands on after its move; the ball moves right and down.
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<bool>("hit");
    QTest::newRow("Left 1800 is outside") << 1800 << 3640 << false;
    QTest::newRow("Left 1801 is inside") << 1801 << 3640 << true;
    QTest::newRow("Left 2259 is inside") << 2259 << 3640 << true;
    // The start, 2160 and 3540, lies inside the zone, yet there is no hit: only the place after
    // the move counts.
    QTest::newRow("Left 2260 is outside") << 2260 << 3640 << false;
    QTest::newRow("Top 3480 is outside") << 2000 << 3480 << false;
    QTest::newRow("Top 3481 is inside") << 2000 << 3481 << true;
    // Top 4040 is the lowest a ball gets: 3940 still goes on down, and from 4040 the next tick
    // turns it up.
    QTest::newRow("lowest row is inside") << 2200 << 4040 << true;
}

void BallMotion::hitZoneIsStrictOnEverySide()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(bool, hit);

    ExamFixture f;
    f.armLevel(1);
    // Start one step up and to the left, so that the single tick lands exactly on the place in the
    // row.
    f.s.ball1.left = left - 100;
    f.s.ball1.top = top - 100;
    f.s.ball1Sideways = exam::Sideways::Right;
    f.s.ball1Vertical = exam::Vertical::Down;
    f.exam.tick(TimerId::Ball1);
    QCOMPARE(f.s.ball1.left, left);
    QCOMPARE(f.s.ball1.top, top);
    QCOMPARE(f.s.hitMark.visible, hit);
    QCOMPARE(f.s.timers[TimerId::Ball1].enabled, !hit);
}

void BallMotion::ceilingLineTurnsABallDownOnlyInCeilingLevels_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("ceilingTest");
    for (int level = 1; level <= 7; ++level) {
        // Levels 1, 2 and 5 have no ceiling test: there the ball passes the line unturned.
        const bool ceiling = level == 3 || level == 4 || level == 6 || level == 7;
        QTest::addRow("level %d", level) << level << ceiling;
    }
}

void BallMotion::ceilingLineTurnsABallDownOnlyInCeilingLevels()
{
    QFETCH(int, level);
    QFETCH(bool, ceilingTest);

    // Rising into the hit zone with the ceiling line just below the ball.
    ExamFixture f;
    f.armLevel(level);
    f.s.timers[TimerId::Bug].enabled = false;
    // The line lies 420 below the ceiling's Top: 3230 + 420 = 3650. The ball starts under it at
    // 3740 and lands above it at 3640.
    f.s.ceiling.top = 3640 - 420 + 10; // line at 3650
    f.s.ball1.left = 2100;
    f.s.ball1.top = 3740;
    f.s.ball1Sideways = exam::Sideways::Right;
    f.s.ball1Vertical = exam::Vertical::Up;
    f.exam.tick(TimerId::Ball1);
    QCOMPARE(f.s.ball1.left, 2200);
    QCOMPARE(f.s.ball1.top, 3640);
    // Unlike a wall, the line turns the ball after the move: it keeps its new place, and only the
    // direction changes for the next tick.
    QCOMPARE(f.s.ball1Vertical, ceilingTest ? exam::Vertical::Down : exam::Vertical::Up);
    QCOMPARE(f.s.hitMark.visible, !ceilingTest); // not hit in the tick that turned it

    // With the ceiling at its start, ball 1 turns at Top 140 instead of -60.
    if (ceilingTest) {
        ExamFixture g;
        g.armLevel(level);
        g.s.timers[TimerId::Bug].enabled = false;
        // This puts the line at -240 + 420 = 180, so the step from 240 to 140 crosses it.
        g.s.ceiling.top = -240;
        g.s.ball1.left = 1000;
        g.s.ball1.top = 240;
        g.s.ball1Sideways = exam::Sideways::Right;
        g.s.ball1Vertical = exam::Vertical::Up;
        g.exam.tick(TimerId::Ball1);
        QCOMPARE(g.s.ball1.top, 140);
        QCOMPARE(g.s.ball1Vertical, exam::Vertical::Down);
        g.exam.tick(TimerId::Ball1);
        QCOMPARE(g.s.ball1.top, 240);
    }
}

void BallMotion::ball2MovesAlikeButNeverFillsTheGauges()
{
    ExamFixture f;
    f.armLevel(2);
    QCOMPARE(f.s.ball2.left, 4080);
    f.ticks(TimerId::Ball2, 3);
    // With both flags 0: right and up to 4280, then turned back.
    QCOMPARE(f.s.ball2.left, 4180);
    // The ball rose in all three ticks, 300 in total, although it turned sideways in the third:
    // the two directions are independent.
    QCOMPARE(f.s.ball2.top, 3540);
    QCOMPARE(f.s.ball2Sideways, exam::Sideways::Left);
    // Three ticks of ball 1 would have brought this gauge to 150.
    QCOMPARE(f.s.pkGauge.width, 0);
    QCOMPARE(f.s.delGauge.width, 0);
}

// Starting over puts the ball back in its place but keeps both direction flags, so a second play
// need not follow the trace of the first.
void BallMotion::directionFlagsSurviveLevelsAndRestarts()
{
    ExamFixture f;
    f.armLevel(1);
    f.ticks(TimerId::Ball1, 45); // turned at the right wall: left and down
    QCOMPARE(f.s.ball1Sideways, exam::Sideways::Left);
    QCOMPARE(f.s.ball1Vertical, exam::Vertical::Down);
    // Set by hand to spare the ticks: at 4 a tick this width would take 628 of them.
    f.s.delGauge.width = 2512;
    f.exam.click(Control::Erase);
    f.exam.click(Control::StartOver);
    f.exam.click(Control::Confirm);
    QCOMPARE(f.s.ball1.left, 0);
    QCOMPARE(f.s.ball1Sideways, exam::Sideways::Left);
    QCOMPARE(f.s.ball1Vertical, exam::Vertical::Down);
    f.exam.tick(TimerId::Ball1); // left of 0 is not yet past the wall: moves to -100
    QCOMPARE(f.s.ball1.left, -100);
    // From the start at Top 3840 the kept flag leads down to 3940, where a first play would rise
    // to 3740.
    QCOMPARE(f.s.ball1.top, 3940);
}

QTEST_APPLESS_MAIN(BallMotion)
#include "tst_ball_motion.moc"
