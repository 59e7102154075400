// When the game pauses by itself, without a window: the player leaving a
// window they had, during a handler or not, with the pause on or off.

#include "exam/auto_pause.h"

#include <QTest>

class AutoPausePolicy : public QObject {
    Q_OBJECT

private slots:
    void leaving_data();
    void leaving();
    void aHandlerLetFinishFirst_data();
    void aHandlerLetFinishFirst();
};

void AutoPausePolicy::leaving_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("hadIt");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<bool>("pausesNow");
    QTest::newRow("left during play") << true << true << false << true;
    QTest::newRow("turned off") << false << true << false << false;
    QTest::newRow("never had the window") << true << false << false << false;
    QTest::newRow("already paused") << true << true << true << false;
}

void AutoPausePolicy::leaving()
{
    QFETCH(bool, on);
    QFETCH(bool, hadIt);
    QFETCH(bool, paused);
    QFETCH(bool, pausesNow);
    exam::AutoPause watch;
    watch.setOn(on);
    if (hadIt)
        watch.playerArrived();
    QCOMPARE(watch.playerLeft(paused, false), pausesNow);
    QVERIFY(!watch.handlerEnded(true)); // nothing was left for later
}

void AutoPausePolicy::aHandlerLetFinishFirst_data()
{
    QTest::addColumn<bool>("awayAtItsEnd");
    QTest::newRow("still away: pauses then") << true;
    QTest::newRow("back by then: plays on") << false;
}

void AutoPausePolicy::aHandlerLetFinishFirst()
{
    QFETCH(bool, awayAtItsEnd);
    exam::AutoPause watch;
    watch.playerArrived();
    QVERIFY(!watch.playerLeft(false, true)); // a box or an effect runs
    QCOMPARE(watch.handlerEnded(awayAtItsEnd), awayAtItsEnd);
    QVERIFY(!watch.handlerEnded(true)); // once
}

QTEST_APPLESS_MAIN(AutoPausePolicy)
#include "tst_auto_pause_policy.moc"
