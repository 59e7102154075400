// The examiner's talking while the game waits for 確認.

#include "tests/exam_fixture.h"

#include <QTest>

using exam::Control;
using exam::TimerId;

// Each test builds its own ExamFixture and calls click and tick directly, so no real time passes
// and the mouth changes only when the test asks for it.
class Waiting : public QObject {
    Q_OBJECT

private slots:
    void examinerTalksFromTheFirstStart();
    void startFreezesTheMouthUntilTheBlinkRestarts();
    void retryDoesNotRestartTheBlink();
};

void Waiting::examinerTalksFromTheFirstStart()
{
    ExamFixture f;
    // Until the first StartOver there is no blink to advance, and tick says so by returning false.
    QVERIFY(!f.exam.tick(TimerId::Examiner));
    f.exam.click(Control::StartOver);
    QCOMPARE(f.s.timers[TimerId::Examiner].interval, 500);
    QVERIFY(f.exam.tick(TimerId::Examiner));
    QCOMPARE(f.s.examinerMouth, exam::Mouth::Open);
    QVERIFY(!f.s.examinerMouthClosed.visible); // mouth open
    QVERIFY(f.s.examinerMouthOpen.visible);
    f.exam.tick(TimerId::Examiner);
    QCOMPARE(f.s.examinerMouth, exam::Mouth::Closed);
    QVERIFY(f.s.examinerMouthClosed.visible);
}

void Waiting::startFreezesTheMouthUntilTheBlinkRestarts()
{
    ExamFixture f;
    f.exam.click(Control::StartOver);
    f.exam.tick(TimerId::Examiner); // mouth open
    f.exam.click(Control::Confirm);
    // Confirm stops the timer without closing the mouth, so the phase left by the last tick stays
    // on show.
    QVERIFY(!f.s.timers[TimerId::Examiner].enabled);
    QVERIFY(!f.s.examinerMouthClosed.visible);
    QCOMPARE(f.s.examinerMouth, exam::Mouth::Open);

    f.s.delGauge.width = 2512;
    f.exam.click(Control::Erase); // the erase restarts the blink
    QVERIFY(f.s.timers[TimerId::Examiner].enabled);
    // Restarting the blink keeps the old phase: the mouth is still open here, so the next tick has
    // to close it.
    QVERIFY(!f.s.examinerMouthClosed.visible);
    f.exam.tick(TimerId::Examiner); // phase 1 to 0: closed again
    QVERIFY(f.s.examinerMouthClosed.visible);
    QCOMPARE(f.s.examinerMouth, exam::Mouth::Closed);
}

void Waiting::retryDoesNotRestartTheBlink()
{
    ExamFixture f;
    f.armLevel(1);
    f.s.ball1 = {2100, 3540, 480, 480, true};
    f.s.ball1Vertical = exam::Vertical::Down;
    f.s.ball1Sideways = exam::Sideways::Right;
    f.exam.tick(TimerId::Ball1);
    f.exam.click(Control::Retry);
    // Unlike Erase above, Retry leaves the examiner's timer off, so even a tick sent by hand is
    // turned down.
    QVERIFY(!f.s.timers[TimerId::Examiner].enabled);
    QVERIFY(!f.exam.tick(TimerId::Examiner));
}

QTEST_APPLESS_MAIN(Waiting)
#include "tst_waiting.moc"
