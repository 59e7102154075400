// One examination as the window and the simulator drive it: the session
// tells its host when the rules wrote the level display.

#include "exam/exam_session.h"
#include "exam/null_host.h"

#include <QTest>

#include <vector>

using exam::Control;
using exam::TimerId;

namespace {

// Leaves every box open until the test answers it, as the window does, and
// counts what the rules tell it of the level display.
struct WaitingHost : exam::NullHost {
    exam::WaitEnds showMessage(exam::TextId text) override
    {
        boxes.push_back(text);
        return exam::WaitEnds::Later;
    }
    void levelDisplayWritten() override { ++levelDisplayWrites; }
    std::vector<exam::TextId> boxes;
    int levelDisplayWrites = 0;
};

struct Play {
    WaitingHost host;
    exam::VirtualClock clock;
    exam::ExamSession session{host, clock};

    // 確認, and its announcement answered.
    void armLevel()
    {
        QVERIFY(session.click(Control::Confirm));
        QVERIFY(session.waiting());
        QVERIFY(session.waitOver());
    }
    // Ball 1 steps onto the examinee: the level is failed.
    void failByBall1()
    {
        exam::ExamState &s = session.mutableState();
        s.ball1.left = 2100;
        s.ball1.top = 3540;
        s.ball1Sideways = exam::Sideways::Right;
        s.ball1Vertical = exam::Vertical::Down;
        s.ceiling.top = -240;
        QVERIFY(session.tick(TimerId::Ball1));
        QVERIFY(!session.state().timers[TimerId::Ball1].enabled);
    }
};

} // namespace

class ExamSessionTest : public QObject {
    Q_OBJECT

private slots:
    void hostHearsOfTheLevelDisplayWhenConfirmArmsALevel();
    void confirmRefusedWritesNoLevelDisplay();
};

// The window writes the level display when the rules say they wrote it:
// after 確認's announcement is answered, and again on every 確認 after it,
// even of the level it shows already.
void ExamSessionTest::hostHearsOfTheLevelDisplayWhenConfirmArmsALevel()
{
    Play play;
    int &writes = play.host.levelDisplayWrites;
    QVERIFY(play.session.click(Control::StartOver));
    QCOMPARE(writes, 0);

    QVERIFY(play.session.click(Control::Confirm));
    QVERIFY(play.session.waiting());
    QCOMPARE(writes, 0); // not while the announcement waits for its answer
    QVERIFY(!play.session.state().levelDisplay);
    QVERIFY(play.session.waitOver());
    QCOMPARE(writes, 1);
    QCOMPARE(play.session.state().levelDisplay, exam::TextId::LevelDisplay1);

    // Play, a failure and a retry: nothing of them writes it.
    exam::runFor(play.session, play.clock, 700);
    play.failByBall1();
    QVERIFY(play.session.click(Control::Retry));
    QCOMPARE(writes, 1);

    // 確認 of the same level: the text does not change, but it is written.
    play.armLevel();
    QCOMPARE(writes, 2);
    QCOMPARE(play.session.state().levelDisplay, exam::TextId::LevelDisplay1);

    // A closed window's 確認: the rest of the handler runs, the write with it.
    play.failByBall1();
    QVERIFY(play.session.click(Control::Retry));
    QVERIFY(play.session.click(Control::Confirm));
    play.session.close();
    QVERIFY(play.session.unloaded());
    QCOMPARE(writes, 3);
}

// Where a 確認 is not taken, the host hears nothing: a window that guessed
// from the button would have rewritten the display here.
void ExamSessionTest::confirmRefusedWritesNoLevelDisplay()
{
    Play play;
    QVERIFY(play.session.click(Control::StartOver));
    play.armLevel();
    // はじめから is usable in play after a failure and a retry; it enables
    // 確認 while the level goes on moving.
    play.failByBall1();
    QVERIFY(play.session.click(Control::Retry));
    play.armLevel();
    QVERIFY(play.session.click(Control::StartOver));
    QVERIFY(play.session.state().confirm.enabled);
    QCOMPARE(play.host.levelDisplayWrites, 2);

    QVERIFY(play.session.pause());
    QVERIFY(!play.session.click(Control::Confirm));
    QCOMPARE(play.host.levelDisplayWrites, 2);
    QCOMPARE(play.host.boxes.size(), std::size_t{2}); // no announcement either
}

QTEST_APPLESS_MAIN(ExamSessionTest)
#include "tst_exam_session.moc"
