// What the examination window tells its sound players for a player by
// ear: off, nothing but the cues as they always were; on, ball 1's and
// ball 2's place at each of their ticks while the level is heard, a fade
// once for a ball that stops or is no longer heard, a chime once when a
// gauge becomes ready, and each cue placed where it happens.

#include "app/windows/play_by_ear.h"
#include "exam/gauges.h"

#include <QTest>

#include <functional>

namespace {

// A sink that writes down what it was told, a line each.
struct Told {
    // Tests compare this whole list, so the order of the calls and the exact wording both count.
    QStringList lines;

    // The callbacks hold a pointer to this object, so it must stay in place and outlive the sink;
    // each test declares it first.
    app::CueSink sink()
    {
        app::CueSink s;
        s.play = [this](exam::Cue cue) { lines << QStringLiteral("cue %1").arg(int(cue)); };
        s.playAt = [this](exam::Cue cue, int ball, int left) {
            lines << QStringLiteral("cue %1 at ball %2 %3").arg(int(cue)).arg(ball).arg(left);
        };
        // Balls are numbered from 0 here: a tick of Ball1 reads "ball 0 1200 2040", left before
        // top.
        s.ballAt = [this](int ball, int left, int top) { lines << QStringLiteral("ball %1 %2 %3").arg(ball).arg(left).arg(top); };
        s.ballQuiet = [this](int ball) { lines << QStringLiteral("quiet %1").arg(ball); };
        s.chime = [this](int which) { lines << QStringLiteral("chime %1").arg(which); };
        return s;
    }
};

// Level 2 in play: both balls run.
exam::ExamState twoBallsInPlay()
{
    exam::ExamState s;
    s.level = 2;
    s.timers[exam::TimerId::Ball1].enabled = true;
    s.timers[exam::TimerId::Ball2].enabled = true;
    // The two places share no number, so a line that mixed up the balls, or left and top, would
    // not match.
    s.ball1 = {1200, 2040, 480, 480, true};
    s.ball2 = {3080, 540, 480, 480, true};
    return s;
}

} // namespace

// Lets the cue column below carry its enum through QTest's data table. It stands outside the
// unnamed namespace because the macro specialises a Qt template.
Q_DECLARE_METATYPE(exam::Cue)

class PlayByEarTest : public QObject {
    Q_OBJECT

private slots:
    void offTellsNothingButTheCues()
    {
        Told told;
        app::CueSink sink = told.sink();
        // No setOn call here: a new one must start switched off.
        app::PlayByEar ear;
        exam::ExamState before = twoBallsInPlay();
        exam::ExamState now = before;
        // Both gauges stand at ready widths and both balls run, so the silence can only come from
        // the switch.
        now.pkGauge.width = exam::kPkFull;
        now.delGauge.width = exam::kDelErasesAbove + 4;
        ear.ticked(exam::TimerId::Ball1, now, true, sink);
        ear.ticked(exam::TimerId::Ball2, now, true, sink);
        ear.shown(before, now, true, sink);
        ear.play(exam::Cue::Deflect, now, sink);
        ear.play(exam::Cue::Collision, now, sink);
        QCOMPARE(told.lines, QStringList({"cue 2", "cue 0"}));
    }

    void eachBallIsToldAtItsTicksWhileHeard()
    {
        Told told;
        app::CueSink sink = told.sink();
        app::PlayByEar ear;
        ear.setOn(true);
        exam::ExamState s = twoBallsInPlay();
        ear.ticked(exam::TimerId::Ball1, s, true, sink);
        ear.ticked(exam::TimerId::Ball2, s, true, sink);
        // A timer that moves neither ball adds no line.
        ear.ticked(exam::TimerId::Ceiling, s, true, sink);
        // An unheard tick gives no place, but no fade either; the fade is left to follow().
        ear.ticked(exam::TimerId::Ball1, s, false, sink); // paused or hidden: not heard
        QCOMPARE(told.lines, QStringList({"ball 0 1200 2040", "ball 1 3080 540"}));
    }

    void aBallThatStopsFadesOnce()
    {
        Told told;
        app::CueSink sink = told.sink();
        app::PlayByEar ear;
        ear.setOn(true);
        exam::ExamState s = twoBallsInPlay();
        ear.ticked(exam::TimerId::Ball1, s, true, sink);
        ear.ticked(exam::TimerId::Ball2, s, true, sink);
        // Drops the two place lines, so that only the fades are compared. The ear itself still
        // knows that both balls were sounding.
        told.lines.clear();
        exam::ExamState failed = s;
        failed.timers[exam::TimerId::Ball1].enabled = false;
        failed.timers[exam::TimerId::Ball2].enabled = false;
        // The failing tick itself says nothing of the place it stopped at.
        ear.ticked(exam::TimerId::Ball1, failed, true, sink);
        ear.shown(s, failed, true, sink);
        ear.shown(failed, failed, true, sink);
        // No longer being heard must not fade again a ball that has already stopped.
        ear.follow(failed, false, sink);
        QCOMPARE(told.lines, QStringList({"quiet 0", "quiet 1"}));
    }

    void notHeardFadesAndSwitchedOffFades()
    {
        Told told;
        app::CueSink sink = told.sink();
        app::PlayByEar ear;
        ear.setOn(true);
        exam::ExamState s = twoBallsInPlay();
        ear.ticked(exam::TimerId::Ball1, s, true, sink);
        // Only ball 1 has ticked, so only "quiet 0" is due; ball 2 never sounded and gets no fade.
        ear.follow(s, false, sink); // paused
        ear.ticked(exam::TimerId::Ball1, s, true, sink);
        // setOn() is given no sink, so the fade can be told only at the next follow(). The second
        // follow() then finds nothing left to fade.
        ear.setOn(false);
        ear.follow(s, true, sink);
        ear.follow(s, true, sink);
        QCOMPARE(told.lines, QStringList({"ball 0 1200 2040", "quiet 0", "ball 0 1200 2040", "quiet 0"}));
    }

    void gaugesChimeOnceWhenTheyBecomeReady()
    {
        Told told;
        app::CueSink sink = told.sink();
        app::PlayByEar ear;
        ear.setOn(true);
        exam::ExamState before = twoBallsInPlay();
        // One step short of full, so the next state crosses into ready and gives chime 0.
        before.pkGauge.width = exam::kPkFull - exam::kPkStep;
        // Exactly at the limit is not ready yet: chime 1 is due only when the next step takes the
        // width above it.
        before.delGauge.width = exam::kDelErasesAbove;
        exam::ExamState now = before;
        now.pkGauge.width = exam::kPkFull;
        ear.shown(before, now, true, sink);
        ear.shown(now, now, true, sink); // full still: no news
        exam::ExamState later = now;
        later.delGauge.width = exam::kDelErasesAbove + exam::kDelStep;
        ear.shown(now, later, true, sink);
        ear.shown(later, later, true, sink);
        QCOMPARE(told.lines, QStringList({"chime 0", "chime 1"}));
    }

    void cuesArePlacedWhereTheyHappen_data()
    {
        QTest::addColumn<exam::Cue>("cue");
        QTest::addColumn<bool>("twoBalls");
        QTest::addColumn<int>("ball1Left");
        QTest::addColumn<int>("ball2Left");
        QTest::addColumn<int>("ball2Top");
        QTest::addColumn<QString>("told");
        // Ball 2 keeps its place at 4080 but its timer is off, so the cue stays at ball 1's 300
        // instead of moving to the midpoint.
        QTest::newRow("direction change, one ball") << exam::Cue::Deflect << false << 300 << 4080 << 540
                                                    << "cue 2 at ball 0 300";
        // Halfway between the two: (300 + 4080) / 2 = 2190, told under ball 0.
        QTest::newRow("direction change, between two") << exam::Cue::Deflect << true << 300 << 4080 << 540
                                                        << "cue 2 at ball 0 2190";
        QTest::newRow("collision of ball 1") << exam::Cue::Collision << true << 1900 << 4080 << 540
                                             << "cue 0 at ball 0 1900";
        QTest::newRow("collision of ball 2") << exam::Cue::Collision << true << 300 << 2180 << 3640
                                             << "cue 0 at ball 1 2180";
        // An erase belongs to no ball, so it goes through the plain play callback, without a
        // place.
        QTest::newRow("erase, in the middle") << exam::Cue::Erase << true << 300 << 4080 << 540 << "cue 1";
    }

    void cuesArePlacedWhereTheyHappen()
    {
        QFETCH(exam::Cue, cue);
        QFETCH(bool, twoBalls);
        QFETCH(int, ball1Left);
        QFETCH(int, ball2Left);
        QFETCH(int, ball2Top);
        QFETCH(QString, told);
        Told heard;
        app::CueSink sink = heard.sink();
        app::PlayByEar ear;
        ear.setOn(true);
        exam::ExamState s = twoBallsInPlay();
        s.timers[exam::TimerId::Ball2].enabled = twoBalls;
        s.ball1.left = ball1Left;
        // In a collision row just one ball is low. With ball 2 at 540, below the 3480 limit, ball
        // 1 is put at 3640; with ball 2 at 3640, ball 1 stays up at 2040. Other cues leave it at
        // 2040.
        s.ball1.top = cue == exam::Cue::Collision && ball2Top < 3480 ? 3640 : 2040;
        s.ball2.left = ball2Left;
        s.ball2.top = ball2Top;
        // No tick came before this, so the place has to be worked out from the state handed in.
        ear.play(cue, s, sink);
        QCOMPARE(heard.lines, QStringList({told}));
    }
};

QTEST_GUILESS_MAIN(PlayByEarTest)
#include "tst_play_by_ear.moc"
