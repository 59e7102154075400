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
        f.s.Image1.left = 2100;
        f.s.Image1.top = 3540;
        f.s.yoko1 = exam::Sideways::Right;
        f.s.tate1 = exam::Vertical::Down;
    } else if (variant == "ball2") {
        f.s.Image6.left = 2080;
        f.s.Image6.top = 3540;
        f.s.yoko2 = exam::Sideways::Right;
        f.s.tate2 = exam::Vertical::Down;
    } else {
        f.s.Image12.left = 1680;
    }
}

TimerId timerOf(const QString &variant)
{
    if (variant == "ball1")
        return TimerId::Timer1;
    if (variant == "ball2")
        return TimerId::Timer2;
    return TimerId::Timer5;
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
    QVERIFY(!f.s.hajime.enabled);
    f.s.Shape3.width = 2500; // full gauges: ball 1's own tick leaves them as they are
    f.s.Shape4.width = 2512;
    prepareFailure(f, variant);
    f.host.clearAll();

    QVERIFY(f.exam.tick(timerOf(variant)));

    QCOMPARE(f.s.Image4.visible, true);
    QCOMPARE(f.s.Image4.top, finalTop);
    QCOMPARE(int(f.host.bannerTops.size()), writes);
    QCOMPARE(*std::max_element(f.host.bannerTops.begin(), f.host.bannerTops.end()), deepestTop);
    QCOMPARE(f.host.bannerTops.front(), -1080 + 300);
    QCOMPARE(f.s.Image5.visible, collisionCue);
    QCOMPARE(f.host.cues, collisionCue ? std::vector{Cue::OTO1} : std::vector<Cue>{});
    for (const TimerId t : {TimerId::Timer1, TimerId::Timer2, TimerId::Timer3, TimerId::Timer5})
        QVERIFY2(!f.exam.timer(t).enabled, exam::designerName(t).data());
    QVERIFY(!f.s.Command3.enabled);
    QVERIFY(f.s.hajime.enabled);
    QVERIFY(f.s.tuduki.enabled);
    QVERIFY(f.s.owari.enabled);
    QVERIFY(f.s.Command1.enabled);
    QVERIFY(f.s.Command2.enabled);
    // Gauges and level are kept.
    QCOMPARE(f.s.Shape3.width, 2500);
    QCOMPARE(f.s.Shape4.width, 2512);
    QCOMPARE(f.s.reberu, 7);
    // Nothing that was stopped ticks again.
    for (const TimerId t : {TimerId::Timer1, TimerId::Timer2, TimerId::Timer3, TimerId::Timer5})
        QVERIFY(!f.exam.tick(t));
}

void FailureSequence::bannerFallsOnFromWhereAnEarlierFailureLeftIt()
{
    // Fail at level 2 by ball 2, pass the level anyway with a full DEL gauge,
    // fail again: the banner, neither hidden nor lifted, falls from 1320.
    ExamFixture f;
    f.armLevel(2);
    prepareFailure(f, "ball2");
    f.exam.tick(TimerId::Timer2);
    QCOMPARE(f.s.Image4.top, 1320);
    f.s.Shape4.width = 2504;
    f.exam.click(Control::Command2);
    QCOMPARE(f.s.reberu, 3);
    f.exam.click(Control::Command3);
    f.exam.click(Control::Command2); // gauge emptied: nothing
    QCOMPARE(f.s.reberu, 3);
    QVERIFY(f.s.Image4.visible);
    QCOMPARE(f.s.Image4.top, 1320);
    f.s.Image6.left = 2080; // ball 2 is hidden and still, but a forced tick is a tick
    f.s.Image6.top = 3540;
    f.s.timers[TimerId::Timer2].enabled = true;
    f.s.tate2 = exam::Vertical::Down;
    f.s.Image9.top = -240;
    f.exam.tick(TimerId::Timer2);
    QCOMPARE(f.s.Image4.top, 3720);
}

void FailureSequence::alreadyStoppedTimersStayStoppedAndTheBlinkIsLeftAlone()
{
    ExamFixture f;
    f.armLevel(1);
    f.failAndRetry();
    f.exam.click(Control::hajime); // the blink runs again while level 1 plays on
    QVERIFY(f.s.timers[TimerId::Timer4].enabled);
    QVERIFY(f.s.timers[TimerId::Timer1].enabled);
    prepareFailure(f, "ball1");
    f.exam.tick(TimerId::Timer1);
    QVERIFY(f.s.timers[TimerId::Timer4].enabled);
    QVERIFY(!f.s.timers[TimerId::Timer2].enabled);
    QVERIFY(!f.s.timers[TimerId::Timer5].enabled);
    QVERIFY(!f.s.timers[TimerId::Timer3].enabled);
}

void FailureSequence::deflectAndEraseStillWorkAfterAFailure()
{
    ExamFixture f;
    f.armLevel(3);
    f.s.Shape3.width = 2500;
    f.s.Shape4.width = 2504;
    prepareFailure(f, "ball1");
    f.s.Image9.top = -240;
    f.exam.tick(TimerId::Timer1);
    QVERIFY(f.s.Image4.visible);
    f.host.clearAll();

    const auto yoko1 = f.s.yoko1, yoko2 = f.s.yoko2;
    QVERIFY(f.exam.click(Control::Command1));
    QCOMPARE(f.host.cues, std::vector{Cue::OTO3});
    QVERIFY(f.s.yoko1 != yoko1);
    QVERIFY(f.s.yoko2 != yoko2);
    QCOMPARE(f.s.Shape3.width, 0);

    f.exam.click(Control::Command2);
    QCOMPARE(f.s.reberu, 4);
    QVERIFY(f.s.Image4.visible); // the banner stays dropped over the next levels
    QVERIFY(f.s.Image5.visible);
    QVERIFY(f.s.hajime.enabled);
}

QTEST_APPLESS_MAIN(FailureSequence)
#include "tst_failure_sequence.moc"
