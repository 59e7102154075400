// The examination session with a host that answers later, as the window
// does: the timers held across a box and going on with the time they had
// left, the close box and the player's pause while a handler waits, and a
// handler left waiting when the session goes.

#include "tests/later_host.h"

#include <QTest>

using exam::Control;
using exam::Effect;
using exam::TimerId;

namespace {

// Level 2 ready for 確認, with the ceiling's timer already counting (the
// level leaves it as it is): a timer that runs across the announcement.
exam::ExamState ceilingCounting()
{
    exam::ExamState s;
    s.timers[TimerId::Ceiling] = {true, 1000};
    return s;
}

// Ball 1 one step before the examinee: its next tick is a failure.
void ballAboutToHit(exam::ExamState &s)
{
    s.ball1.left = 2100;
    s.ball1.top = 3540;
    s.ball1Sideways = exam::Sideways::Right;
    s.ball1Vertical = exam::Vertical::Down;
    s.ceiling.top = -240;
}

} // namespace

class SessionWaits : public QObject {
    Q_OBJECT

private slots:
    void aBoxHoldsTheTimersUntilItIsAnswered();
    void anEffectStepCountsTheTimeButDeliversNoTick();
    void closeWhileABoxWaits_data();
    void closeWhileABoxWaits();
    void closeWhileAStepWaits_data();
    void closeWhileAStepWaits();
    void pauseAskedDuringAWait_data();
    void pauseAskedDuringAWait();
    void aHandlerLeftWaitingAtUnloadAsksNothingMore();
};

void SessionWaits::aBoxHoldsTheTimersUntilItIsAnswered()
{
    LaterSession t(2, ceilingCounting());
    t.advanceMs(400);
    QVERIFY(t.play().click(Control::Confirm));
    QVERIFY(t.play().boxOpen());
    QVERIFY(t.play().timers().held());
    QCOMPARE(t.play().nextDueUs(), std::nullopt);

    t.advanceMs(5000); // the player reads the box
    QCOMPARE(t.play().timers().remainingUs(TimerId::Ceiling, t.clock.nowUs()), 600'000);
    QCOMPARE(t.play().runDue(t.clock.nowUs()).ticks, 0);
    QVERIFY(t.log.lines == (std::vector<std::string>{"click"}));

    QVERIFY(t.play().waitOver());
    QVERIFY(!t.play().boxOpen());
    QVERIFY(!t.play().timers().held());
    QCOMPARE(t.play().timers().remainingUs(TimerId::Ceiling, t.clock.nowUs()), 600'000);
    QCOMPARE(t.play().timers().dueUs(TimerId::Ceiling), t.clock.nowUs() + 600'000);
    QVERIFY(t.play().timers().running(TimerId::Ball1)); // the level is armed after the box
    QVERIFY(t.log.lines == (std::vector<std::string>{"click", "answered"}));
}

void SessionWaits::anEffectStepCountsTheTimeButDeliversNoTick()
{
    LaterSession t(1);
    t.armLevel();
    t.state().timers[TimerId::Examiner] = {true, 500}; // talks on through the fall
    t.play().click(Control::Deflect);                   // a handler that ends: the schedule takes it up
    QCOMPARE(t.play().timers().dueUs(TimerId::Examiner), 500'000);
    t.advanceMs(100);
    ballAboutToHit(t.state());
    t.play().tick(TimerId::Ball1);
    QVERIFY(t.play().waiting());
    QVERIFY(!t.play().boxOpen());
    QVERIFY(!t.play().timers().held());
    QCOMPARE(t.play().nextDueUs(), std::nullopt);

    t.advanceMs(2000); // four of the examiner's periods go by while the banner falls
    QCOMPARE(t.play().runDue(t.clock.nowUs()).ticks, 0);
    const std::size_t steps = t.host.effects.size();
    t.showStepsUntilBox();
    QVERIFY(!t.play().waiting());
    QVERIFY(t.host.effects.size() > steps);
    // What fell due meanwhile comes once, late, and the next a period on.
    const exam::ExamSession::Wake wake = t.play().runDue(t.clock.nowUs());
    QCOMPARE(wake.ticks, 1);
    QCOMPARE(wake.firstDueUs, 500'000);
    QCOMPARE(t.play().timers().dueUs(TimerId::Examiner), 2'600'000);
}

void SessionWaits::closeWhileABoxWaits_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("erase");
    QTest::addColumn<std::vector<std::string>>("windows");
    QTest::addColumn<int>("unloads");
    const std::vector<std::string> none;
    const std::vector<std::string> graduation{std::string(exam::designer::kGraduationWindow)};
    QTest::newRow("the announcement: the window unloads") << 1 << false << none << 1;
    QTest::newRow("level 1 passed: the window unloads") << 1 << true << none << 1;
    QTest::newRow("the last level passed: the handler graduates") << 7 << true << graduation << 0;
}

void SessionWaits::closeWhileABoxWaits()
{
    QFETCH(int, level);
    QFETCH(bool, erase);
    QFETCH(std::vector<std::string>, windows);
    QFETCH(int, unloads);
    LaterSession t(level);
    if (erase) {
        t.armLevel();
        t.eraseToTheBox();
    } else {
        t.play().click(Control::Confirm);
    }
    QVERIFY(t.play().boxOpen());
    const std::size_t boxes = t.host.messages.size();

    t.play().close();
    QVERIFY(t.play().unloaded());
    QVERIFY(!t.play().waiting());
    QVERIFY(!t.play().boxOpen());
    QVERIFY(!t.play().timers().held());
    QCOMPARE(t.play().nextDueUs(), std::nullopt);
    QCOMPARE(t.host.messages.size(), boxes);
    QCOMPARE(t.host.windows, windows);
    QCOMPARE(t.host.unloads, unloads);
    // The box's answer is not written down; the close is, as 終わりにする.
    QCOMPARE(t.log.lines.back(), std::string("click"));
    QCOMPARE(std::count(t.log.lines.begin(), t.log.lines.end(), "answered"), erase ? 1 : 0);
    QVERIFY(t.play().waitOver()); // an answer after the close finds nothing
    QVERIFY(!t.play().click(Control::Confirm));
}

void SessionWaits::closeWhileAStepWaits_data()
{
    QTest::addColumn<bool>("erase");
    QTest::addColumn<int>("levelAfter");
    QTest::newRow("the erase's flash") << true << 2;
    QTest::newRow("the failure banner's fall") << false << 1;
}

void SessionWaits::closeWhileAStepWaits()
{
    QFETCH(bool, erase);
    QFETCH(int, levelAfter);
    LaterSession t(1);
    t.armLevel();
    if (erase) {
        t.state().delGauge.width = 2512;
        t.play().click(Control::Erase);
    } else {
        ballAboutToHit(t.state());
        t.play().tick(TimerId::Ball1);
    }
    t.play().waitOver(); // one step shown, the next on screen
    QVERIFY(t.play().waiting());
    QCOMPARE(t.host.effects.size(), std::size_t(2));

    t.play().close();
    QVERIFY(t.play().unloaded());
    QVERIFY(!t.play().waiting());
    QCOMPARE(t.host.effects.size(), std::size_t(2)); // the rest of the handler draws nothing
    QCOMPARE(t.host.messages.size(), std::size_t(1)); // only the announcement; no box after the close
    QCOMPARE(t.host.unloads, 1);
    QCOMPARE(int(t.state().level), levelAfter); // the handler did the rest of its steps
    QVERIFY(erase ? !t.state().eraseFlash.visible : t.state().failureBanner.visible);
}

void SessionWaits::pauseAskedDuringAWait_data()
{
    QTest::addColumn<bool>("box");
    QTest::newRow("the announcement's box") << true;
    QTest::newRow("the erase's step") << false;
}

void SessionWaits::pauseAskedDuringAWait()
{
    QFETCH(bool, box);
    LaterSession t(1);
    if (box) {
        t.play().click(Control::Confirm);
    } else {
        t.armLevel();
        t.state().delGauge.width = 2512;
        t.play().click(Control::Erase);
    }
    QVERIFY(t.play().waiting());
    QVERIFY(!t.play().pause());
    QVERIFY(!t.play().paused());
    QCOMPARE(std::count(t.log.lines.begin(), t.log.lines.end(), "paused"), 0);

    t.play().waitOver();
    QCOMPARE(t.play().timers().held(), !box && t.play().boxOpen()); // the box holds; the pause never did
    if (box) {
        // The level is in play now, and the player may pause it.
        QVERIFY(t.play().pause());
        QVERIFY(t.play().timers().held());
        t.play().resume();
        QVERIFY(!t.play().timers().held());
    }
}

void SessionWaits::aHandlerLeftWaitingAtUnloadAsksNothingMore()
{
    LaterSession t(1);
    t.armLevel();
    t.state().delGauge.width = 2512;
    t.play().click(Control::Erase);
    QVERIFY(t.play().waiting());
    const std::size_t steps = t.host.effects.size();
    const std::size_t cues = t.host.cues.size();
    t.session.reset(); // the window goes without closing: its handler is dropped where it waits
    QCOMPARE(t.host.effects.size(), steps);
    QCOMPARE(t.host.cues.size(), cues);
    QCOMPARE(t.host.messages.size(), std::size_t(1));
    QCOMPARE(t.host.unloads, 0);
}

QTEST_APPLESS_MAIN(SessionWaits)
#include "tst_session_waits.moc"
