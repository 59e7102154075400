// The examiner's talking while the game waits for 確認.

#include "tests/exam_fixture.h"

#include <QTest>

using exam::Control;
using exam::TimerId;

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
    QVERIFY(!f.exam.tick(TimerId::Timer4));
    f.exam.click(Control::hajime);
    QCOMPARE(f.s.timers[TimerId::Timer4].interval, 500);
    QVERIFY(f.exam.tick(TimerId::Timer4));
    QCOMPARE(f.s.tenmetu, exam::Mouth::Open);
    QVERIFY(!f.s.Image11.visible); // mouth open
    QVERIFY(f.s.Image10.visible);
    f.exam.tick(TimerId::Timer4);
    QCOMPARE(f.s.tenmetu, exam::Mouth::Closed);
    QVERIFY(f.s.Image11.visible);
}

void Waiting::startFreezesTheMouthUntilTheBlinkRestarts()
{
    ExamFixture f;
    f.exam.click(Control::hajime);
    f.exam.tick(TimerId::Timer4); // mouth open
    f.exam.click(Control::Command3);
    QVERIFY(!f.s.timers[TimerId::Timer4].enabled);
    QVERIFY(!f.s.Image11.visible);
    QCOMPARE(f.s.tenmetu, exam::Mouth::Open);

    f.s.Shape4.width = 2512;
    f.exam.click(Control::Command2); // the erase restarts the blink
    QVERIFY(f.s.timers[TimerId::Timer4].enabled);
    QVERIFY(!f.s.Image11.visible);
    f.exam.tick(TimerId::Timer4); // phase 1 to 0: closed again
    QVERIFY(f.s.Image11.visible);
    QCOMPARE(f.s.tenmetu, exam::Mouth::Closed);
}

void Waiting::retryDoesNotRestartTheBlink()
{
    ExamFixture f;
    f.armLevel(1);
    f.s.Image1 = {2100, 3540, 480, 480, true};
    f.s.tate1 = exam::Vertical::Down;
    f.s.yoko1 = exam::Sideways::Right;
    f.exam.tick(TimerId::Timer1);
    f.exam.click(Control::tuduki);
    QVERIFY(!f.s.timers[TimerId::Timer4].enabled);
    QVERIFY(!f.exam.tick(TimerId::Timer4));
}

QTEST_APPLESS_MAIN(Waiting)
#include "tst_waiting.moc"
