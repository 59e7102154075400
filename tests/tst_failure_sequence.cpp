// The failure sequence in its three variants: what stops, what opens, what
// sounds and where the GAME OVER banner comes to rest.

#include "exam/designer_names.h"
#include "tests/exam_fixture.h"

#include <QTest>

#include <algorithm>

using exam::Control;
using exam::Cue;
using exam::TimerId;

namespace {

// Puts ball 1 or ball 2 one step before the hit zone, or the bug one step
// before its sting line, in the given level.
void prepareFailure(ExamFixture &f, const QString &variant)
{
    if (variant == "ball1") {
        f.s.ball1.left = 2100;
        f.s.ball1.top = 3540;
        f.s.ball1Sideways = exam::Sideways::Right;
        f.s.ball1Vertical = exam::Vertical::Down;
    } else if (variant == "ball2") {
        f.s.ball2.left = 2080;
        f.s.ball2.top = 3540;
        f.s.ball2Sideways = exam::Sideways::Right;
        f.s.ball2Vertical = exam::Vertical::Down;
    } else {
        f.s.bug.left = 1680;
    }
}

TimerId timerOf(const QString &variant)
{
    if (variant == "ball1")
        return TimerId::Ball1;
    if (variant == "ball2")
        return TimerId::Ball2;
    return TimerId::Bug;
}

} // namespace

class FailureSequence : public QObject {
    Q_OBJECT

private slots:
    void stopsEverythingAndDropsTheBanner_data();
    void stopsEverythingAndDropsTheBanner();
    void bannerFallsOnFromWhereAnEarlierFailureLeftIt();
    void alreadyStoppedTimersStayStoppedAndTheBlinkIsLeftAlone();
    void deflectAndEraseStillWorkAfterAFailure();
};

void FailureSequence::stopsEverythingAndDropsTheBanner_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<int>("finalTop");
    QTest::addColumn<int>("deepestTop");
    QTest::addColumn<int>("writes");
    QTest::addColumn<bool>("collisionCue");
    QTest::newRow("ball 1") << "ball1" << 1020 << 1680 << 127 << true;
    QTest::newRow("ball 2") << "ball2" << 1320 << 1980 << 120 << true;
    QTest::newRow("bug") << "bug" << 1320 << 1980 << 120 << false;
}

void FailureSequence::stopsEverythingAndDropsTheBanner()
{
    QFETCH(QString, variant);
    QFETCH(int, finalTop);
    QFETCH(int, deepestTop);
    QFETCH(int, writes);
    QFETCH(bool, collisionCue);

    ExamFixture f;
    f.armLevel(7); // both balls, ceiling and bug all running
    QVERIFY(!f.s.startOver.enabled);
    f.s.pkGauge.width = 2500; // full gauges: ball 1's own tick leaves them as they are
    f.s.delGauge.width = 2512;
    prepareFailure(f, variant);
    f.host.clearAll();

    QVERIFY(f.exam.tick(timerOf(variant)));

    QCOMPARE(f.s.failureBanner.visible, true);
    QCOMPARE(f.s.failureBanner.top, finalTop);
    QCOMPARE(int(f.host.bannerTops.size()), writes);
    QCOMPARE(*std::max_element(f.host.bannerTops.begin(), f.host.bannerTops.end()), deepestTop);
    QCOMPARE(f.host.bannerTops.front(), -1080 + 300);
    QCOMPARE(f.s.hitMark.visible, collisionCue);
    QCOMPARE(f.host.cues, collisionCue ? std::vector{Cue::Collision} : std::vector<Cue>{});
    for (const TimerId t : {TimerId::Ball1, TimerId::Ball2, TimerId::Ceiling, TimerId::Bug})
        QVERIFY2(!f.exam.timer(t).enabled, exam::designerName(t).data());
    QVERIFY(!f.s.confirm.enabled);
    QVERIFY(f.s.startOver.enabled);
    QVERIFY(f.s.retry.enabled);
    QVERIFY(f.s.quit.enabled);
    QVERIFY(f.s.deflect.enabled);
    QVERIFY(f.s.erase.enabled);
    // Gauges and level are kept.
    QCOMPARE(f.s.pkGauge.width, 2500);
    QCOMPARE(f.s.delGauge.width, 2512);
    QCOMPARE(f.s.level, 7);
    // Nothing that was stopped ticks again.
    for (const TimerId t : {TimerId::Ball1, TimerId::Ball2, TimerId::Ceiling, TimerId::Bug})
        QVERIFY(!f.exam.tick(t));
}

void FailureSequence::bannerFallsOnFromWhereAnEarlierFailureLeftIt()
{
    // Fail at level 2 by ball 2, pass the level anyway with a full DEL gauge,
    // fail again: the banner, neither hidden nor lifted, falls from 1320.
    ExamFixture f;
    f.armLevel(2);
    prepareFailure(f, "ball2");
    f.exam.tick(TimerId::Ball2);
    QCOMPARE(f.s.failureBanner.top, 1320);
    f.s.delGauge.width = 2504;
    f.exam.click(Control::Erase);
    QCOMPARE(f.s.level, 3);
    f.exam.click(Control::Confirm);
    f.exam.click(Control::Erase); // gauge emptied: nothing
    QCOMPARE(f.s.level, 3);
    QVERIFY(f.s.failureBanner.visible);
    QCOMPARE(f.s.failureBanner.top, 1320);
    f.s.ball2.left = 2080; // ball 2 is hidden and still, but a forced tick is a tick
    f.s.ball2.top = 3540;
    f.s.timers[TimerId::Ball2].enabled = true;
    f.s.ball2Vertical = exam::Vertical::Down;
    f.s.ceiling.top = -240;
    f.exam.tick(TimerId::Ball2);
    QCOMPARE(f.s.failureBanner.top, 3720);
}

void FailureSequence::alreadyStoppedTimersStayStoppedAndTheBlinkIsLeftAlone()
{
    ExamFixture f;
    f.armLevel(1);
    f.failAndRetry();
    f.exam.click(Control::StartOver); // the blink runs again while level 1 plays on
    QVERIFY(f.s.timers[TimerId::Examiner].enabled);
    QVERIFY(f.s.timers[TimerId::Ball1].enabled);
    prepareFailure(f, "ball1");
    f.exam.tick(TimerId::Ball1);
    QVERIFY(f.s.timers[TimerId::Examiner].enabled);
    QVERIFY(!f.s.timers[TimerId::Ball2].enabled);
    QVERIFY(!f.s.timers[TimerId::Bug].enabled);
    QVERIFY(!f.s.timers[TimerId::Ceiling].enabled);
}

void FailureSequence::deflectAndEraseStillWorkAfterAFailure()
{
    ExamFixture f;
    f.armLevel(3);
    f.s.pkGauge.width = 2500;
    f.s.delGauge.width = 2504;
    prepareFailure(f, "ball1");
    f.s.ceiling.top = -240;
    f.exam.tick(TimerId::Ball1);
    QVERIFY(f.s.failureBanner.visible);
    f.host.clearAll();

    const auto ball1Was = f.s.ball1Sideways, ball2Was = f.s.ball2Sideways;
    QVERIFY(f.exam.click(Control::Deflect));
    QCOMPARE(f.host.cues, std::vector{Cue::Deflect});
    QVERIFY(f.s.ball1Sideways != ball1Was);
    QVERIFY(f.s.ball2Sideways != ball2Was);
    QCOMPARE(f.s.pkGauge.width, 0);

    f.exam.click(Control::Erase);
    QCOMPARE(f.s.level, 4);
    QVERIFY(f.s.failureBanner.visible); // the banner stays dropped over the next levels
    QVERIFY(f.s.hitMark.visible);
    QVERIFY(f.s.startOver.enabled);
}

QTEST_APPLESS_MAIN(FailureSequence)
#include "tst_failure_sequence.moc"
