// The flow of the examination: はじめから, つづきから, 確認 and each level's
// start, with the values a level start leaves alone.

#include "exam/level_table.h"
#include "exam/playfield.h"
#include "tests/exam_fixture.h"

#include <QTest>

#include <optional>

using exam::Control;
using exam::TimerId;

using exam::kLevelTable;

// The exam's timers are plain state here: a test fires one by calling tick() and presses a control
// by calling click(), so nothing waits for real time. Each test builds its own ExamFixture, or one
// per level, so no state passes from one test to another.
class LevelController : public QObject {
    Q_OBJECT

private slots:
    void loadsInTheDesignState();
    // Qt Test pairs a _data slot with its test by name, so the two must be renamed together.
    void startArmsEachLevelAsItsRowSays_data();
    void startArmsEachLevelAsItsRowSays();
    void ceilingIsOutAndSinkingExactlyWhereTheBallsTestIt();
    void eachLevelAnnouncesAndShowsItself();
    void startOverOnlySetsUpLevel1AndStopsNothing();
    void retryDoesNothingBeforeTheFirstStart();
    void retryPutsThePlayfieldBack();
    void menusStayOpenFromAFailureUntilTheNextStart();
    void level3KeepsTheLastCeilingIntervalAfterARestart_data();
    void level3KeepsTheLastCeilingIntervalAfterARestart();
    void level7CeilingGoesOnFromLevel6ButRestartsOnARetry();
    void bugLeftPastItsStingLineStingsAtOnceInLevel5();
    void quitUnloadsTheWindowInAnyState();
};

void LevelController::loadsInTheDesignState()
{
    ExamFixture f;
    // A reference, not a copy: the checks after the clicks below read the state as it then is.
    const exam::ExamState &s = f.s;
    QVERIFY(s.examinee.visible);
    for (const exam::Image *hidden : {&s.ball1, &s.failureBanner, &s.hitMark, &s.ball2, &s.eraseFlash, &s.ceiling, &s.bug})
        QVERIFY(!hidden->visible);
    QCOMPARE(s.pkGauge.width, 15);
    QCOMPARE(s.delGauge.width, 15);
    for (const TimerId t : exam::kTimers)
        QVERIFY(!f.exam.timer(t).enabled);
    QCOMPARE(s.timers[TimerId::Ball1].interval, 1);
    QCOMPARE(s.timers[TimerId::Ball2].interval, 1);
    // Level 3 still runs at this 500 the first time through;
    // level3KeepsTheLastCeilingIntervalAfterARestart relies on it.
    QCOMPARE(s.timers[TimerId::Ceiling].interval, 500);
    QCOMPARE(s.timers[TimerId::Examiner].interval, 500);
    QCOMPARE(s.timers[TimerId::Bug].interval, 60);
    QVERIFY(!s.confirm.enabled);
    for (const Control c : {Control::Deflect, Control::Erase, Control::StartOver, Control::Retry, Control::Quit})
        QVERIFY(f.exam.isEnabled(c));
    QVERIFY(!s.levelDisplay && !s.examinerMessage);
    QCOMPARE(s.level, 0);
    QCOMPARE(s.ball1Sideways, exam::Sideways::Right);
    QCOMPARE(s.ball1Vertical, exam::Vertical::Up);
    QCOMPARE(s.ball2Sideways, exam::Sideways::Right);
    QCOMPARE(s.ball2Vertical, exam::Vertical::Up);
    QCOMPARE(s.examinerMouth, exam::Mouth::Closed);
    QVERIFY(s.examinerMouthClosed.visible);
    // Nothing to deflect or erase with the design gauges.
    f.exam.click(Control::Deflect);
    // Both controls are enabled, as checked above, so the lack of a cue comes from the gauges at
    // 15 and not from a disabled button.
    f.exam.click(Control::Erase);
    QVERIFY(f.host.cues.empty());
}

// Seven levels from two opposite starting states make 14 rows. One state alone could already hold
// the value that a row sets, and a start that forgot to set it would pass unseen.
void LevelController::startArmsEachLevelAsItsRowSays_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("flip");
    for (int level = 1; level <= 7; ++level) {
        QTest::addRow("level %d from one state", level) << level << false;
        QTest::addRow("level %d from the opposite state", level) << level << true;
    }
}

// Catches a level start that sets what its row leaves alone (an empty
// column), leaves what its row sets, or touches what no row names.
void LevelController::startArmsEachLevelAsItsRowSays()
{
    QFETCH(int, level);
    QFETCH(bool, flip);
    // The table counts from 0: level 1 is at(0) and level 7 is at(6).
    const exam::LevelEntry &row = kLevelTable.at(level - 1);

    // A window in an odd state, so that every property shows whether the
    // level start set it or left it alone.
    ExamFixture f;
    exam::ExamState &s = f.s;
    s.level = level;
    // The click on 確認 further down has to be accepted, so the button is enabled by hand instead of
    // through はじめから.
    s.confirm.enabled = true;
    s.timers[TimerId::Examiner].enabled = true;
    s.pkGauge.width = 1000;
    s.delGauge.width = 1004;
    s.levelDisplay = exam::TextId::LevelDisplayFinal;
    s.examinerMessage = exam::TextId::TryAgain;
    s.ball1 = {700, 1040, 480, 480, false};
    s.ball2 = {780, 1140, 480, 480, flip};
    s.timers[TimerId::Ball1].enabled = false;
    // Set opposite to the ball's visibility, so each run begins with one of the two wrong. For a
    // row with ball 2, flip false has the ball hidden and its timer on, and flip true the reverse;
    // the start must bring both to true.
    s.timers[TimerId::Ball2].enabled = !flip;
    s.ceiling.visible = flip;
    s.ceiling.top = 1230;
    // 333, like the ceiling's top 1230 and the bug's 77 and 555, matches no value these tests
    // expect from a level start, so finding it afterwards shows that the property was left alone.
    s.timers[TimerId::Ceiling] = {flip, 333};
    s.bug.visible = flip;
    s.bug.left = 555;
    s.timers[TimerId::Bug] = {flip, 77};
    s.failureBanner = {120, 1320, 4455, 1215, true};
    s.hitMark.visible = true;
    s.ball1Sideways = exam::Sideways::Left;
    s.ball2Vertical = exam::Vertical::Down;
    // This must be a copy taken before the click: s refers to the live state, and the checks below
    // need the old values.
    const exam::ExamState before = s;

    QVERIFY(f.exam.click(Control::Confirm));

    QCOMPARE(f.host.messages, std::vector<exam::TextId>{row.announcement});
    QCOMPARE(s.levelDisplay, row.levelDisplay);
    QVERIFY(!s.examinerMessage);
    QVERIFY(!s.confirm.enabled);
    QVERIFY(!s.timers[TimerId::Examiner].enabled);
    // A level starts with both gauges at 0, not at the 15 of the design state.
    QCOMPARE(s.pkGauge.width, 0);
    QCOMPARE(s.delGauge.width, 0);
    QVERIFY(s.ball1.visible);
    QVERIFY(s.timers[TimerId::Ball1].enabled);
    QCOMPARE(s.timers[TimerId::Ball1].interval, 1);
    QCOMPARE(s.ball2.visible, row.ball2);
    QCOMPARE(s.timers[TimerId::Ball2].enabled, row.ball2);
    // An empty column means "leave alone", so value_or falls back to the value before the click.
    // With ceilingTop empty the top must still be 1230; with a value there, it must be that value.
    QCOMPARE(s.ceiling.visible, row.ceilingVisible.value_or(before.ceiling.visible));
    QCOMPARE(s.ceiling.top, row.ceilingTop.value_or(before.ceiling.top));
    QCOMPARE(s.timers[TimerId::Ceiling].enabled, row.ceilingTimer.value_or(before.timers[TimerId::Ceiling].enabled));
    QCOMPARE(s.timers[TimerId::Ceiling].interval, row.ceilingInterval.value_or(before.timers[TimerId::Ceiling].interval));
    // One column, bug, governs both whether the bug is seen and whether its timer runs; the
    // interval has a column of its own.
    QCOMPARE(s.bug.visible, row.bug.value_or(before.bug.visible));
    QCOMPARE(s.timers[TimerId::Bug].enabled, row.bug.value_or(before.timers[TimerId::Bug].enabled));
    QCOMPARE(s.timers[TimerId::Bug].interval, row.bugInterval.value_or(before.timers[TimerId::Bug].interval));
    QCOMPARE(s.bug.left, 555); // no level start moves the bug
    // Only a row marked freshStart puts the balls, the banner and the hit mark back. Any other
    // level goes on from where they are, so the odd positions set above must survive.
    if (row.freshStart) {
        QCOMPARE(s.ball1.left, 0);
        QCOMPARE(s.ball1.top, 3840);
        QCOMPARE(s.ball2.left, 4080);
        QCOMPARE(s.ball2.top, 3840);
        QVERIFY(!s.failureBanner.visible);
        QCOMPARE(s.failureBanner.top, -1080);
        QVERIFY(!s.hitMark.visible);
    } else {
        QCOMPARE(s.ball1.left, 700);
        QCOMPARE(s.ball1.top, 1040);
        QCOMPARE(s.ball2.left, 780);
        QCOMPARE(s.failureBanner, before.failureBanner);
        QVERIFY(s.hitMark.visible);
    }
    QCOMPARE(s.ball1Sideways, exam::Sideways::Left); // directions are never reset
    QCOMPARE(s.ball2Vertical, exam::Vertical::Down);
    QCOMPARE(s.level, level);
    QCOMPARE(s.startOver, before.startOver);
}

// Catches a table row whose ceiling columns disagree: a ceiling the balls
// bounce off but that is hidden or stands still, or one that sinks where the
// balls pass through it. Checked on the levels as play reaches them, where
// the rows' empty columns have their values from the levels before.
void LevelController::ceilingIsOutAndSinkingExactlyWhereTheBallsTestIt()
{
    for (int level = 1; level <= exam::kLevelCount; ++level) {
        ExamFixture f;
        f.armLevel(level);
        const bool tested = exam::hasCeilingTest(level);
        QCOMPARE(f.s.ceiling.visible, tested);
        QCOMPARE(f.s.timers[TimerId::Ceiling].enabled, tested);
        // A ball rising past the ceiling line turns down there, or flies on.
        f.s.ceiling.top = exam::kCeilingStartTop;
        f.s.ball1 = {1000, 240, 480, 480, true};
        f.s.ball1Vertical = exam::Vertical::Up;
        QVERIFY(f.exam.tick(TimerId::Ball1));
        // The tick moves the ball up by 100, from 240 to 140, in both cases. Meeting the ceiling
        // changes only the direction, which takes effect from the next tick.
        QCOMPARE(f.s.ball1.top, 140);
        QCOMPARE(f.s.ball1Vertical, tested ? exam::Vertical::Down : exam::Vertical::Up);
    }
}

// Catches a level that announces or displays another level's number: the
// player reads which level is starting from the box and from the display.
void LevelController::eachLevelAnnouncesAndShowsItself()
{
    // Strings and not characters, as each full-width digit takes several bytes in UTF-8. Six are
    // enough: the last level goes to the else branch below and never indexes this array.
    const char *const fullWidthDigits[] = {"１", "２", "３", "４", "５", "６"};
    for (int level = 1; level <= exam::kLevelCount; ++level) {
        ExamFixture f;
        if (level > 1) {
            f.armLevel(level - 1);
            // Wide enough for 消去 to pass the level, which leaves the next one waiting for 確認.
            f.s.delGauge.width = 2512;
            f.exam.click(Control::Erase);
        } else {
            f.exam.click(Control::StartOver);
        }
        // Drops what the host recorded on the way here, such as the box of the 消去, so that the
        // single message counted below is the announcement.
        f.host.clearAll();
        QVERIFY(f.exam.click(Control::Confirm));
        QCOMPARE(f.s.level, level);
        QCOMPARE(f.host.messages.size(), std::size_t{1});
        const std::string_view announced = exam::sourceText(f.host.messages.front());
        QVERIFY(f.s.levelDisplay);
        const std::string_view shown = exam::sourceText(*f.s.levelDisplay);
        if (level < exam::kLevelCount) {
            QCOMPARE(shown, std::to_string(level));
            QVERIFY(announced.find(fullWidthDigits[level - 1]) != std::string::npos);
        } else {
            // The last level is "final" (最終) in both.
            QVERIFY(shown.find_first_of("0123456789") == std::string_view::npos);
            QVERIFY(announced.find(shown) != std::string::npos);
        }
    }
}

void LevelController::startOverOnlySetsUpLevel1AndStopsNothing()
{
    ExamFixture f;
    f.armLevel(6);
    f.failAndRetry(); // a retry leaves the menus usable during play
    f.ticks(TimerId::Ball1, 3);
    const exam::ExamState before = f.s;
    f.exam.click(Control::StartOver);
    // Starting from the full earlier state and naming only what may change makes the comparison
    // catch everything else, such as a stopped timer or a moved ball.
    exam::ExamState expected = before;
    expected.startOver.enabled = false;
    expected.retry.enabled = false;
    expected.level = 1;
    expected.confirm.enabled = true;
    expected.timers[TimerId::Examiner].enabled = true;
    expected.examinerMessage = exam::TextId::WarmUp;
    QVERIFY(f.s == expected);

    // The balls keep moving; 確認 then arms level 1, stopping ball 2 and the ceiling.
    QVERIFY(f.exam.tick(TimerId::Ball2));
    f.exam.click(Control::Confirm);
    QVERIFY(!f.s.timers[TimerId::Ball2].enabled);
    QVERIFY(!f.s.timers[TimerId::Ceiling].enabled);
    QCOMPARE(f.s.levelDisplay, exam::TextId::LevelDisplay1);
}

void LevelController::retryDoesNothingBeforeTheFirstStart()
{
    ExamFixture f;
    const exam::ExamState before = f.s;
    // The click is accepted, since つづきから is enabled in the design state, yet it must change
    // nothing.
    QVERIFY(f.exam.click(Control::Retry));
    QVERIFY(f.s == before);
}

void LevelController::retryPutsThePlayfieldBack()
{
    ExamFixture f;
    f.armLevel(2);
    f.ticks(TimerId::Ball1, 239); // ball 1 still one tick before its hit
    f.s.ball1 = {2100, 3540, 480, 480, true};
    f.s.ball1Vertical = exam::Vertical::Down;
    f.s.ball1Sideways = exam::Sideways::Right;
    f.exam.tick(TimerId::Ball1);
    QVERIFY(f.s.failureBanner.visible);
    // Kept to show that a retry leaves the gauges and the level display as they were at the
    // failure.
    const exam::ExamState failed = f.s;

    f.exam.click(Control::Retry);
    QCOMPARE(f.s.examinerMessage, exam::TextId::TryAgain);
    QCOMPARE(f.s.bug.left, -200);
    QCOMPARE(f.s.bug.top, 3840);
    QCOMPARE((std::pair{f.s.ball1.left, f.s.ball1.top}), (std::pair{0, 3840}));
    QCOMPARE((std::pair{f.s.ball2.left, f.s.ball2.top}), (std::pair{4080, 3840}));
    QCOMPARE(f.s.failureBanner.top, -1080);
    QVERIFY(f.s.failureBanner.visible); // its lowest strip shows over the playfield's top
    QCOMPARE(f.s.ceiling.top, -240);
    QVERIFY(f.s.confirm.enabled);
    QVERIFY(!f.s.hitMark.visible);
    // Unlike はじめから, which starts the examiner's timer, a retry leaves it off.
    QVERIFY(!f.s.timers[TimerId::Examiner].enabled);
    QCOMPARE(f.s.pkGauge, failed.pkGauge);
    QCOMPARE(f.s.delGauge, failed.delGauge);
    QCOMPARE(f.s.level, 2);
    QCOMPARE(f.s.levelDisplay, failed.levelDisplay);

    f.exam.click(Control::Confirm);
    QCOMPARE(f.host.messages.back(), exam::TextId::Level2Starts);
    QVERIFY(f.s.timers[TimerId::Ball2].enabled);
}

void LevelController::menusStayOpenFromAFailureUntilTheNextStart()
{
    ExamFixture f;
    f.armLevel(1);
    // Refused during a first run of the level; the failure below is what opens the menu.
    QVERIFY(!f.exam.click(Control::Retry));
    f.s.ball1 = {2100, 3540, 480, 480, true};
    f.s.ball1Vertical = exam::Vertical::Down;
    f.s.ball1Sideways = exam::Sideways::Right;
    f.exam.tick(TimerId::Ball1);
    f.exam.click(Control::Retry);
    f.exam.click(Control::Confirm);
    f.s.delGauge.width = 2512;
    f.exam.click(Control::Erase);
    f.exam.click(Control::Confirm);
    // Two presses of 確認 and a passed level have not closed the menus. The start that closes them
    // is はじめから, pressed next.
    QVERIFY(f.s.startOver.enabled);
    QVERIFY(f.s.retry.enabled);
    f.exam.click(Control::StartOver);
    QVERIFY(!f.s.startOver.enabled);
    QVERIFY(!f.s.retry.enabled);
    QVERIFY(f.s.quit.enabled);
}

void LevelController::level3KeepsTheLastCeilingIntervalAfterARestart_data()
{
    QTest::addColumn<int>("lastLevel");
    QTest::addColumn<int>("interval");
    // The design interval. The other rows expect the interval of the last level played, which
    // shows that no start on the way back to level 3, nor level 3's own, sets one.
    QTest::newRow("first time through") << 2 << 500;
    QTest::newRow("after level 4") << 4 << 220;
    QTest::newRow("after level 5") << 5 << 220;
    QTest::newRow("after level 6") << 6 << 900;
    QTest::newRow("after level 7") << 7 << 1400;
}

void LevelController::level3KeepsTheLastCeilingIntervalAfterARestart()
{
    QFETCH(int, lastLevel);
    QFETCH(int, interval);
    ExamFixture f;
    f.armLevel(lastLevel);
    f.armLevel(3);
    QCOMPARE(f.s.timers[TimerId::Ceiling].interval, interval);
    QVERIFY(f.s.timers[TimerId::Ceiling].enabled);
}

void LevelController::level7CeilingGoesOnFromLevel6ButRestartsOnARetry()
{
    ExamFixture f;
    f.armLevel(6);
    f.ticks(TimerId::Ceiling, 25);
    // The ceiling sinks 10 a tick from -240: 25 ticks make 250, which gives 10.
    QCOMPARE(f.s.ceiling.top, 10);
    f.s.delGauge.width = 2512;
    f.exam.click(Control::Erase);
    QCOMPARE(f.s.ceiling.top, 10);
    f.exam.click(Control::Confirm);
    QCOMPARE(f.s.level, 7);
    QCOMPARE(f.s.ceiling.top, 10);
    f.exam.tick(TimerId::Ceiling);
    // One more step of 10 from where level 6 left it; a ceiling put back by the level start would
    // be at -230 here.
    QCOMPARE(f.s.ceiling.top, 20);

    f.failAndRetry();
    QCOMPARE(f.s.level, 7);
    QCOMPARE(f.s.ceiling.top, -240);
}

void LevelController::bugLeftPastItsStingLineStingsAtOnceInLevel5()
{
    ExamFixture f;
    f.armLevel(5);
    f.s.ball1.left = 3000; // keep ball 1 away from the bug
    f.s.ball1.top = 40;
    // The 500 is only a limit: the count of 385 shows that the bug's timer stopped before it.
    const int ticks = f.ticks(TimerId::Bug, 500);
    QCOMPARE(ticks, 385);
    QCOMPARE(f.s.bug.left, 1685);

    // The way back must not be a retry, which would put the bug at -200. A level start does not
    // move it, so it is still at 1685 and the next tick stings.
    f.armLevel(5); // はじめから and a replay up to level 5
    QVERIFY(f.s.bug.visible);
    QCOMPARE(f.s.bug.left, 1685);
    f.exam.tick(TimerId::Bug);
    QVERIFY(!f.s.timers[TimerId::Bug].enabled);
    QVERIFY(f.s.failureBanner.visible);
}

void LevelController::quitUnloadsTheWindowInAnyState()
{
    // Level 0 stands for the design state, before any level has been started.
    for (int level = 0; level <= 7; ++level) {
        ExamFixture f;
        if (level > 0)
            f.armLevel(level);
        QVERIFY(f.exam.click(Control::Quit));
        QVERIFY(f.exam.unloaded());
        QVERIFY(f.host.windows.empty());
        QVERIFY(f.host.messages.empty());
        // Once unloaded, the exam refuses ticks and clicks alike, a second quit included.
        QVERIFY(!f.exam.tick(TimerId::Ball1));
        QVERIFY(!f.exam.click(Control::Quit));
    }
}

// No application object is created, which is enough because these tests use no widgets, event loop
// or real timers.
QTEST_APPLESS_MAIN(LevelController)
#include "tst_level_controller.moc"
