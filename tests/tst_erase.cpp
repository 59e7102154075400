// The erase command 消去 and the advance rule it ends with.

#include "tests/exam_fixture.h"

#include <QTest>

using exam::Control;
using exam::Cue;
using exam::Effect;
using exam::TimerId;

// Checks the erase command by clicking and ticking the rules directly and reading what a recording
// host was told. Most cases arm a level, write a DEL gauge width straight into the state and click
// Erase, then compare the resulting state, cues, messages and windows. Where the order inside one
// click matters, a watching host copies the state at each effect step and message box, because
// after the click only the end result is left.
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
    // The rows bracket a strict limit: 2500 itself must not erase, while 2504 must.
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
    f.s.delGauge.width = del;
    // A full copy, so a refused erase is shown to change nothing in the state, not merely to leave
    // the level alone.
    const exam::ExamState before = f.s;
    f.exam.click(Control::Erase);
    if (!erases) {
        QVERIFY(f.s == before);
        QVERIFY(f.host.cues.empty());
        QVERIFY(f.host.messages.empty());
        return;
    }
    QCOMPARE(f.host.cues, std::vector{Cue::Erase});
    QCOMPARE(f.host.messages, std::vector{exam::TextId::EraseDone});
    QCOMPARE(f.s.level, 2);
    // A second click finds the gauge emptied.
    f.host.clearAll();
    f.exam.click(Control::Erase);
    QVERIFY(f.host.cues.empty());
    QCOMPARE(f.s.level, 2);
}

// Records the state at each step of the effect so the order can be checked.
struct EffectWatcher : CountingHost {
    // Must be set before the first effect or message, since both overrides dereference it. The
    // examination needs its host at construction, so the tests fill this in just afterwards.
    const exam::ExamState *state = nullptr;
    std::vector<exam::ExamState> atStep;
    std::vector<exam::ExamState> atMessage;
    exam::WaitEnds effectStep(Effect effect) override
    {
        // Copied before the base class handles the step, so entry i is the state as the rules had
        // it when they asked for effect i.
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
    ex.click(Control::StartOver);
    ex.click(Control::Confirm);
    ex.mutableState().delGauge.width = 2504;
    // Without this tick, the later check that ball 1 is back at 0, 3840 would pass even if the
    // erase never moved it.
    ex.tick(TimerId::Ball1); // ball 1 off its start place
    // Clears what the level start recorded, so that the indexes below count from the erase's own
    // first step. The two vectors belong to the watcher and are emptied separately.
    host.clearAll();
    host.atStep.clear();
    host.atMessage.clear();

    ex.click(Control::Erase);
    // A reference to the live state: it shows how things stand after the whole click, unlike the
    // copies in atStep.
    const exam::ExamState &s = ex.state();

    // Pause, the flash shown, 31 growth steps, pause.
    QCOMPARE(int(host.effects.size()), 34);
    QCOMPARE(host.effects.front(), Effect::ErasePause);
    QCOMPARE(host.effects.back(), Effect::ErasePause);
    // One step for showing the flash at its first size plus 31 growths; with a pause at each end
    // that makes the 34 effects.
    QCOMPARE(host.count(Effect::FlashGrow), 32);
    const exam::ExamState &firstPause = host.atStep.front();
    QVERIFY(!firstPause.ball1.visible);
    QVERIFY(firstPause.timers[TimerId::Ball1].enabled); // the balls stop only after the pause
    const exam::ExamState &flashShown = host.atStep[1];
    QCOMPARE(flashShown.eraseFlash.width, 200);
    QCOMPARE(flashShown.eraseFlash.height, 135);
    QVERIFY(flashShown.eraseFlash.visible);
    QCOMPARE(host.atStep[2].eraseFlash.width, 340);
    QCOMPARE(host.atStep[2].eraseFlash.height, 215);
    // Each growth adds 140 to the width and 80 to the height: 200 + 31 * 140 = 4540 and 135 + 31 *
    // 80 = 2615. Index 32 is the last growth, and index 33 the closing pause.
    QCOMPARE(host.atStep[32].eraseFlash.width, 4540);
    QCOMPARE(host.atStep[32].eraseFlash.height, 2615);

    // The box comes while the flash is shown and the balls are stopped.
    QCOMPARE(int(host.atMessage.size()), 1);
    QVERIFY(host.atMessage[0].eraseFlash.visible);
    QVERIFY(!host.atMessage[0].timers[TimerId::Ball1].enabled);
    QVERIFY(!host.atMessage[0].timers[TimerId::Ball2].enabled);
    QVERIFY(!host.atMessage[0].timers[TimerId::Bug].enabled);
    // The gauge keeps its width while the box is up and is emptied only afterwards.
    QCOMPARE(host.atMessage[0].delGauge.width, 2504);

    QVERIFY(!s.eraseFlash.visible);
    // The hidden flash keeps its full size, so the next erase has to set it back to 200 itself.
    QCOMPARE(s.eraseFlash.width, 4540);
    QCOMPARE(s.eraseFlash.left, 0);
    QCOMPARE(s.eraseFlash.top, 480);
    QCOMPARE(s.delGauge.width, 0);
    QCOMPARE(s.ball1.left, 0);
    QCOMPARE(s.ball1.top, 3840);
    QCOMPARE(s.ball2.left, 4080);
    QCOMPARE(s.ball2.top, 3840);
    QVERIFY(!s.ball1.visible);
    QVERIFY(!s.ball2.visible);
    QVERIFY(s.confirm.enabled);
    QVERIFY(s.timers[TimerId::Examiner].enabled);
    QVERIFY(!s.timers[TimerId::Ceiling].enabled);
    QCOMPARE(s.pkGauge.width, 50); // P.K. is left for the next level start

    // The next erase starts the flash small again.
    ex.click(Control::Confirm);
    ex.mutableState().delGauge.width = 2504;
    // Emptied again so that index 1 is the second erase's first flash, not the first one's.
    host.atStep.clear();
    ex.click(Control::Erase);
    QCOMPARE(host.atStep[1].eraseFlash.width, 200);
}

void Erase::advanceRuleTakesEachLevelToTheNext_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<exam::TextId>("message");
    // Level 7 has no row, as passing it leads to graduation instead of a next level.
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
    f.s.delGauge.width = 2512;
    f.exam.click(Control::Erase);
    QCOMPARE(f.s.level, level + 1);
    QCOMPARE(f.s.examinerMessage, message);
    // The whole list is compared, so an additional window, or the graduation window, would fail
    // here.
    QCOMPARE(f.host.windows, std::vector<std::string>{std::string(exam::designer::kExamWindow)});
    QVERIFY(!f.exam.unloaded());
}

void Erase::passingLevel7Graduates()
{
    ExamFixture f;
    f.armLevel(7);
    f.s.delGauge.width = 2512;
    f.exam.click(Control::Erase);
    QCOMPARE(f.host.messages, std::vector{exam::TextId::EraseDone}); // before the window goes
    // There is no level 8: the number stays at 7 and only the message and the window tell that it
    // was passed.
    QCOMPARE(f.s.level, 7);
    QCOMPARE(f.s.examinerMessage, exam::TextId::FinalPassed);
    QCOMPARE(f.host.windows, std::vector<std::string>{std::string(exam::designer::kGraduationWindow)});
    QVERIFY(f.exam.unloaded());
    // Nothing reaches an unloaded window.
    const exam::ExamState after = f.s;
    // Both calls must report false as well as leave the state equal to the copy.
    QVERIFY(!f.exam.click(Control::StartOver));
    QVERIFY(!f.exam.tick(TimerId::Examiner));
    QVERIFY(f.s == after);
}

void Erase::leavesCeilingBugAndBannerWhereTheyAre()
{
    ExamFixture f;
    // Level 7 has both the ceiling and the bug in play. The odd positions and directions set below
    // would show up any reset made by the erase.
    f.armLevel(7);
    f.s.ceiling.top = 900;
    f.s.bug.left = 700;
    f.s.pkGauge.width = 1200;
    f.s.ball1Sideways = exam::Sideways::Left;
    f.s.ball2Vertical = exam::Vertical::Down;
    f.s.delGauge.width = 2512;
    f.exam.click(Control::Erase);
    QCOMPARE(f.s.level, 7);
    QCOMPARE(f.s.ceiling.top, 900);
    QVERIFY(f.s.ceiling.visible);
    QCOMPARE(f.s.bug.left, 700);
    QVERIFY(f.s.bug.visible);
    QCOMPARE(f.s.pkGauge.width, 1200);
    QCOMPARE(f.s.ball1Sideways, exam::Sideways::Left);
    QCOMPARE(f.s.ball2Vertical, exam::Vertical::Down);
    QCOMPARE(f.s.levelDisplay, exam::TextId::LevelDisplayFinal);
}

void Erase::ceilingTimerRunsUntilTheBoxIsClosed()
{
    EffectWatcher host;
    exam::Examination ex(host);
    host.state = &ex.state();
    ex.click(Control::StartOver);
    // Passes levels 1 and 2, so the Confirm after the loop starts level 3, the first level whose
    // ceiling timer runs.
    for (int l = 1; l < 3; ++l) {
        ex.click(Control::Confirm);
        ex.mutableState().delGauge.width = 2512;
        ex.click(Control::Erase);
    }
    ex.click(Control::Confirm);
    ex.mutableState().delGauge.width = 2512;
    // Drops the boxes of the earlier levels and of this level's start, leaving the erase's own.
    host.atMessage.clear();
    ex.click(Control::Erase);
    // Unlike the ball and bug timers, which are already off when the box appears, this one is
    // switched off only once showMessage has returned.
    QVERIFY(host.atMessage.back().timers[TimerId::Ceiling].enabled);
    QVERIFY(!ex.state().timers[TimerId::Ceiling].enabled);
}

// No application object is created; the rules run without an event loop, and ticks come from
// direct calls.
QTEST_APPLESS_MAIN(Erase)
#include "tst_erase.moc"
