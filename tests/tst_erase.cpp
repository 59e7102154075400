// The erase command 消去 and the advance rule it ends with.

#include "tests/exam_fixture.h"

#include <QTest>

using exam::Control;
using exam::Cue;
using exam::Effect;
using exam::TimerId;

Q_DECLARE_METATYPE(exam::TextId)

class Erase : public QObject {
    Q_OBJECT

private slots:
    void needsADelGaugeAbove2500_data();
    void needsADelGaugeAbove2500();
    void erasesTheBallsUnderTheGrowingFlash();
    void advanceRuleTakesEachLevelToTheNext_data();
    void advanceRuleTakesEachLevelToTheNext();
    void passingLevel7Graduates();
    void leavesCeilingBugAndBannerWhereTheyAre();
    void ceilingTimerRunsUntilTheBoxIsClosed();
};

void Erase::needsADelGaugeAbove2500_data()
{
    QTest::addColumn<int>("del");
    QTest::addColumn<bool>("erases");
    QTest::newRow("design sliver") << 15 << false;
    QTest::newRow("exactly 2500") << 2500 << false;
    QTest::newRow("2504") << 2504 << true;
    QTest::newRow("stopped at 2512") << 2512 << true;
}

void Erase::needsADelGaugeAbove2500()
{
    QFETCH(int, del);
    QFETCH(bool, erases);
    ExamFixture f;
    f.armLevel(1);
    f.s.Shape4.width = del;
    const exam::ExamState before = f.s;
    f.exam.click(Control::Command2);
    if (!erases) {
        QVERIFY(f.s == before);
        QVERIFY(f.host.cues.empty());
        QVERIFY(f.host.messages.empty());
        return;
    }
    QCOMPARE(f.host.cues, std::vector{Cue::OTO2});
    QCOMPARE(f.host.messages, std::vector{exam::TextId::EraseDone});
    QCOMPARE(f.s.reberu, 2);
    // A second click finds the gauge emptied.
    f.host.clearAll();
    f.exam.click(Control::Command2);
    QVERIFY(f.host.cues.empty());
    QCOMPARE(f.s.reberu, 2);
}

// Records the state at each step of the effect so the order can be checked.
struct EffectWatcher : CountingHost {
    const exam::ExamState *state = nullptr;
    std::vector<exam::ExamState> atStep;
    std::vector<exam::ExamState> atMessage;
    exam::WaitEnds effectStep(Effect effect) override
    {
        atStep.push_back(*state);
        return CountingHost::effectStep(effect);
    }
    exam::WaitEnds showMessage(exam::TextId text) override
    {
        atMessage.push_back(*state);
        return CountingHost::showMessage(text);
    }
};

void Erase::erasesTheBallsUnderTheGrowingFlash()
{
    EffectWatcher host;
    exam::Examination ex(host);
    host.state = &ex.state();
    ex.click(Control::hajime);
    ex.click(Control::Command3);
    ex.mutableState().Shape4.width = 2504;
    ex.tick(TimerId::Timer1); // ball 1 off its start place
    host.clearAll();
    host.atStep.clear();
    host.atMessage.clear();

    ex.click(Control::Command2);
    const exam::ExamState &s = ex.state();

    // Pause, the flash shown, 31 growth steps, pause.
    QCOMPARE(int(host.effects.size()), 34);
    QCOMPARE(host.effects.front(), Effect::ErasePause);
    QCOMPARE(host.effects.back(), Effect::ErasePause);
    QCOMPARE(host.count(Effect::FlashGrow), 32);
    const exam::ExamState &firstPause = host.atStep.front();
    QVERIFY(!firstPause.Image1.visible);
    QVERIFY(firstPause.timers[TimerId::Timer1].enabled); // the balls stop only after the pause
    const exam::ExamState &flashShown = host.atStep[1];
    QCOMPARE(flashShown.Image8.width, 200);
    QCOMPARE(flashShown.Image8.height, 135);
    QVERIFY(flashShown.Image8.visible);
    QCOMPARE(host.atStep[2].Image8.width, 340);
    QCOMPARE(host.atStep[2].Image8.height, 215);
    QCOMPARE(host.atStep[32].Image8.width, 4540);
    QCOMPARE(host.atStep[32].Image8.height, 2615);

    // The box comes while the flash is shown and the balls are stopped.
    QCOMPARE(int(host.atMessage.size()), 1);
    QVERIFY(host.atMessage[0].Image8.visible);
    QVERIFY(!host.atMessage[0].timers[TimerId::Timer1].enabled);
    QVERIFY(!host.atMessage[0].timers[TimerId::Timer2].enabled);
    QVERIFY(!host.atMessage[0].timers[TimerId::Timer5].enabled);
    QCOMPARE(host.atMessage[0].Shape4.width, 2504);

    QVERIFY(!s.Image8.visible);
    QCOMPARE(s.Image8.width, 4540);
    QCOMPARE(s.Image8.left, 0);
    QCOMPARE(s.Image8.top, 480);
    QCOMPARE(s.Shape4.width, 0);
    QCOMPARE(s.Image1.left, 0);
    QCOMPARE(s.Image1.top, 3840);
    QCOMPARE(s.Image6.left, 4080);
    QCOMPARE(s.Image6.top, 3840);
    QVERIFY(!s.Image1.visible);
    QVERIFY(!s.Image6.visible);
    QVERIFY(s.Command3.enabled);
    QVERIFY(s.timers[TimerId::Timer4].enabled);
    QVERIFY(!s.timers[TimerId::Timer3].enabled);
    QCOMPARE(s.Shape3.width, 50); // P.K. is left for the next level start

    // The next erase starts the flash small again.
    ex.click(Control::Command3);
    ex.mutableState().Shape4.width = 2504;
    host.atStep.clear();
    ex.click(Control::Command2);
    QCOMPARE(host.atStep[1].Image8.width, 200);
}

void Erase::advanceRuleTakesEachLevelToTheNext_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<exam::TextId>("message");
    QTest::newRow("1") << 1 << exam::TextId::Level1Passed;
    QTest::newRow("2") << 2 << exam::TextId::Level2Passed;
    QTest::newRow("3") << 3 << exam::TextId::Level3Passed;
    QTest::newRow("4") << 4 << exam::TextId::Level4Passed;
    QTest::newRow("5") << 5 << exam::TextId::Level5Passed;
    QTest::newRow("6") << 6 << exam::TextId::Level6Passed;
}

void Erase::advanceRuleTakesEachLevelToTheNext()
{
    QFETCH(int, level);
    QFETCH(exam::TextId, message);
    ExamFixture f;
    f.armLevel(level);
    f.s.Shape4.width = 2512;
    f.exam.click(Control::Command2);
    QCOMPARE(f.s.reberu, level + 1);
    QCOMPARE(f.s.Text2, message);
    QCOMPARE(f.host.windows, std::vector<std::string>{"pomu1"});
    QVERIFY(!f.exam.unloaded());
}

void Erase::passingLevel7Graduates()
{
    ExamFixture f;
    f.armLevel(7);
    f.s.Shape4.width = 2512;
    f.exam.click(Control::Command2);
    QCOMPARE(f.host.messages, std::vector{exam::TextId::EraseDone}); // before the window goes
    QCOMPARE(f.s.reberu, 7);
    QCOMPARE(f.s.Text2, exam::TextId::FinalPassed);
    QCOMPARE(f.host.windows, std::vector<std::string>{"sotugyo"});
    QVERIFY(f.exam.unloaded());
    // Nothing reaches an unloaded window.
    const exam::ExamState after = f.s;
    QVERIFY(!f.exam.click(Control::hajime));
    QVERIFY(!f.exam.tick(TimerId::Timer4));
    QVERIFY(f.s == after);
}

void Erase::leavesCeilingBugAndBannerWhereTheyAre()
{
    ExamFixture f;
    f.armLevel(7);
    f.s.Image9.top = 900;
    f.s.Image12.left = 700;
    f.s.Shape3.width = 1200;
    f.s.yoko1 = exam::Sideways::Left;
    f.s.tate2 = exam::Vertical::Down;
    f.s.Shape4.width = 2512;
    f.exam.click(Control::Command2);
    QCOMPARE(f.s.reberu, 7);
    QCOMPARE(f.s.Image9.top, 900);
    QVERIFY(f.s.Image9.visible);
    QCOMPARE(f.s.Image12.left, 700);
    QVERIFY(f.s.Image12.visible);
    QCOMPARE(f.s.Shape3.width, 1200);
    QCOMPARE(f.s.yoko1, exam::Sideways::Left);
    QCOMPARE(f.s.tate2, exam::Vertical::Down);
    QCOMPARE(f.s.Text1, exam::TextId::LevelDisplayFinal);
}

void Erase::ceilingTimerRunsUntilTheBoxIsClosed()
{
    EffectWatcher host;
    exam::Examination ex(host);
    host.state = &ex.state();
    ex.click(Control::hajime);
    for (int l = 1; l < 3; ++l) {
        ex.click(Control::Command3);
        ex.mutableState().Shape4.width = 2512;
        ex.click(Control::Command2);
    }
    ex.click(Control::Command3);
    ex.mutableState().Shape4.width = 2512;
    host.atMessage.clear();
    ex.click(Control::Command2);
    QVERIFY(host.atMessage.back().timers[TimerId::Timer3].enabled);
    QVERIFY(!ex.state().timers[TimerId::Timer3].enabled);
}

QTEST_APPLESS_MAIN(Erase)
#include "tst_erase.moc"
