// One examination as the window and the simulator drive it: the session
// alone decides whether a click or a tick is taken, and tells its host when
// the rules wrote the level display.

#include "exam/designer_names.h"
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

// Where the play stands when the event comes.
enum class Stand { WaitingForConfirm, BoxOpen, Paused, Unloaded };

void standAt(Play &play, Stand stand)
{
    if (stand == Stand::Unloaded) {
        QVERIFY(play.session.click(Control::Quit));
        return;
    }
    QVERIFY(play.session.click(Control::StartOver));
    if (stand == Stand::WaitingForConfirm)
        return;
    QVERIFY(play.session.click(Control::Confirm)); // its announcement stays open
    if (stand == Stand::BoxOpen)
        return;
    QVERIFY(play.session.waitOver());
    QVERIFY(play.session.pause());
}

} // namespace

Q_DECLARE_METATYPE(Stand)

class ExamSessionTest : public QObject {
    Q_OBJECT

private slots:
    void sessionAloneDecidesWhatIsTaken_data();
    void sessionAloneDecidesWhatIsTaken();
    void hostHearsOfTheLevelDisplayWhenConfirmArmsALevel();
    void confirmRefusedWritesNoLevelDisplay();
};

void ExamSessionTest::sessionAloneDecidesWhatIsTaken_data()
{
    QTest::addColumn<Stand>("stand");
    QTest::addColumn<QString>("event"); // a control's or a timer's name, or "due" for the ticks due
    QTest::addColumn<bool>("taken");

    QTest::newRow("waiting for 確認: 確認") << Stand::WaitingForConfirm << "Command3" << true;
    QTest::newRow("waiting for 確認: 屈折") << Stand::WaitingForConfirm << "Command1" << true;
    QTest::newRow("waiting for 確認: the examiner's tick") << Stand::WaitingForConfirm << "Timer4" << true;
    QTest::newRow("waiting for 確認: the ticks due") << Stand::WaitingForConfirm << "due" << true;
    QTest::newRow("waiting for 確認: a stopped ball's tick") << Stand::WaitingForConfirm << "Timer1" << false;
    QTest::newRow("waiting for 確認: はじめから, disabled") << Stand::WaitingForConfirm << "hajime" << false;

    QTest::newRow("box open: 屈折") << Stand::BoxOpen << "Command1" << false;
    QTest::newRow("box open: 終わりにする") << Stand::BoxOpen << "owari" << false;
    QTest::newRow("box open: the examiner's tick") << Stand::BoxOpen << "Timer4" << false;
    QTest::newRow("box open: the ticks due") << Stand::BoxOpen << "due" << false;

    QTest::newRow("paused: 屈折") << Stand::Paused << "Command1" << false;
    QTest::newRow("paused: 消去") << Stand::Paused << "Command2" << false;
    QTest::newRow("paused: ball 1's tick") << Stand::Paused << "Timer1" << false;
    QTest::newRow("paused: the ticks due") << Stand::Paused << "due" << false;
    QTest::newRow("paused: 終わりにする") << Stand::Paused << "owari" << true;

    QTest::newRow("unloaded: はじめから") << Stand::Unloaded << "hajime" << false;
    QTest::newRow("unloaded: 終わりにする") << Stand::Unloaded << "owari" << false;
    QTest::newRow("unloaded: the ticks due") << Stand::Unloaded << "due" << false;
}

void ExamSessionTest::sessionAloneDecidesWhatIsTaken()
{
    QFETCH(Stand, stand);
    QFETCH(QString, event);
    QFETCH(bool, taken);
    Play play;
    standAt(play, stand);
    const exam::ExamState before = play.session.state();
    const long long deliveredBefore = play.session.deliveredTicks();
    const std::string name = event.toStdString();

    bool took = false;
    if (event == QLatin1String("due")) {
        play.clock.set(play.clock.nowUs() + 10'000'000); // every running timer is due by far
        took = play.session.runDue(play.clock.nowUs()).ticks > 0;
        QCOMPARE(play.session.deliveredTicks() > deliveredBefore, took);
    } else if (const std::optional<Control> control = exam::controlNamed(name))
        took = play.session.click(*control);
    else if (const std::optional<TimerId> timer = exam::timerNamed(name))
        took = play.session.tick(*timer);
    else
        QFAIL("no such control or timer");

    QCOMPARE(took, taken);
    if (!taken)
        QCOMPARE(play.session.state(), before); // nothing of the rules ran
    QCOMPARE(play.session.droppedTicks(), 0LL);
}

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
