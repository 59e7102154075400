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

class LevelController : public QObject {
    Q_OBJECT

private slots:
    void loadsInTheDesignState();
    void startArmsEachLevelAsItsRowSays_data();
    void startArmsEachLevelAsItsRowSays();
    void ceilingIsOutAndSinkingExactlyWhereTheBallsTestIt();
    void eachLevelAnnouncesAndShowsItself();
    void hajimeOnlySetsUpLevel1AndStopsNothing();
    void tudukiDoesNothingBeforeTheFirstStart();
    void tudukiPutsThePlayfieldBackForARetry();
    void menusStayOpenFromAFailureUntilTheNextStart();
    void level3KeepsTheLastCeilingIntervalAfterARestart_data();
    void level3KeepsTheLastCeilingIntervalAfterARestart();
    void level7CeilingGoesOnFromLevel6ButRestartsOnARetry();
    void bugLeftPastItsStingLineStingsAtOnceInLevel5();
    void owariUnloadsTheWindowInAnyState();
};

void LevelController::loadsInTheDesignState()
{
    ExamFixture f;
    const exam::ExamState &s = f.s;
    QVERIFY(s.Image3.visible);
    for (const exam::Image *hidden : {&s.Image1, &s.Image4, &s.Image5, &s.Image6, &s.Image8, &s.Image9, &s.Image12})
        QVERIFY(!hidden->visible);
    QCOMPARE(s.Shape3.width, 15);
    QCOMPARE(s.Shape4.width, 15);
    for (const TimerId t : exam::kTimers)
        QVERIFY(!f.exam.timer(t).enabled);
    QCOMPARE(s.timers[TimerId::Timer1].interval, 1);
    QCOMPARE(s.timers[TimerId::Timer2].interval, 1);
    QCOMPARE(s.timers[TimerId::Timer3].interval, 500);
    QCOMPARE(s.timers[TimerId::Timer4].interval, 500);
    QCOMPARE(s.timers[TimerId::Timer5].interval, 60);
    QVERIFY(!s.Command3.enabled);
    for (const Control c : {Control::Command1, Control::Command2, Control::hajime, Control::tuduki, Control::owari})
        QVERIFY(f.exam.isEnabled(c));
    QVERIFY(!s.Text1 && !s.Text2);
    QCOMPARE(s.reberu, 0);
    QCOMPARE(s.yoko1, exam::Sideways::Right);
    QCOMPARE(s.tate1, exam::Vertical::Up);
    QCOMPARE(s.yoko2, exam::Sideways::Right);
    QCOMPARE(s.tate2, exam::Vertical::Up);
    QCOMPARE(s.tenmetu, exam::Mouth::Closed);
    QVERIFY(s.Image11.visible);
    // Nothing to deflect or erase with the design gauges.
    f.exam.click(Control::Command1);
    f.exam.click(Control::Command2);
    QVERIFY(f.host.cues.empty());
}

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
    const exam::LevelEntry &row = kLevelTable.at(level - 1);

    // A window in an odd state, so that every property shows whether the
    // level start set it or left it alone.
    ExamFixture f;
    exam::ExamState &s = f.s;
    s.reberu = static_cast<std::int16_t>(level);
    s.Command3.enabled = true;
    s.timers[TimerId::Timer4].enabled = true;
    s.Shape3.width = 1000;
    s.Shape4.width = 1004;
    s.Text1 = exam::TextId::LevelDisplayFinal;
    s.Text2 = exam::TextId::TryAgain;
    s.Image1 = {700, 1040, 480, 480, false};
    s.Image6 = {780, 1140, 480, 480, flip};
    s.timers[TimerId::Timer1].enabled = false;
    s.timers[TimerId::Timer2].enabled = !flip;
    s.Image9.visible = flip;
    s.Image9.top = 1230;
    s.timers[TimerId::Timer3] = {flip, 333};
    s.Image12.visible = flip;
    s.Image12.left = 555;
    s.timers[TimerId::Timer5] = {flip, 77};
    s.Image4 = {120, 1320, 4455, 1215, true};
    s.Image5.visible = true;
    s.yoko1 = exam::Sideways::Left;
    s.tate2 = exam::Vertical::Down;
    const exam::ExamState before = s;

    QVERIFY(f.exam.click(Control::Command3));

    QCOMPARE(f.host.messages, std::vector<exam::TextId>{row.announcement});
    QCOMPARE(s.Text1, row.levelDisplay);
    QVERIFY(!s.Text2);
    QVERIFY(!s.Command3.enabled);
    QVERIFY(!s.timers[TimerId::Timer4].enabled);
    QCOMPARE(s.Shape3.width, 0);
    QCOMPARE(s.Shape4.width, 0);
    QVERIFY(s.Image1.visible);
    QVERIFY(s.timers[TimerId::Timer1].enabled);
    QCOMPARE(s.timers[TimerId::Timer1].interval, 1);
    QCOMPARE(s.Image6.visible, row.ball2);
    QCOMPARE(s.timers[TimerId::Timer2].enabled, row.ball2);
    QCOMPARE(s.Image9.visible, row.ceilingVisible.value_or(before.Image9.visible));
    QCOMPARE(s.Image9.top, row.ceilingTop.value_or(before.Image9.top));
    QCOMPARE(s.timers[TimerId::Timer3].enabled, row.ceilingTimer.value_or(before.timers[TimerId::Timer3].enabled));
    QCOMPARE(s.timers[TimerId::Timer3].interval, row.ceilingInterval.value_or(before.timers[TimerId::Timer3].interval));
    QCOMPARE(s.Image12.visible, row.bug.value_or(before.Image12.visible));
    QCOMPARE(s.timers[TimerId::Timer5].enabled, row.bug.value_or(before.timers[TimerId::Timer5].enabled));
    QCOMPARE(s.timers[TimerId::Timer5].interval, row.bugInterval.value_or(before.timers[TimerId::Timer5].interval));
    QCOMPARE(s.Image12.left, 555); // no level start moves the bug
    if (row.freshStart) {
        QCOMPARE(s.Image1.left, 0);
        QCOMPARE(s.Image1.top, 3840);
        QCOMPARE(s.Image6.left, 4080);
        QCOMPARE(s.Image6.top, 3840);
        QVERIFY(!s.Image4.visible);
        QCOMPARE(s.Image4.top, -1080);
        QVERIFY(!s.Image5.visible);
    } else {
        QCOMPARE(s.Image1.left, 700);
        QCOMPARE(s.Image1.top, 1040);
        QCOMPARE(s.Image6.left, 780);
        QCOMPARE(s.Image4, before.Image4);
        QVERIFY(s.Image5.visible);
    }
    QCOMPARE(s.yoko1, exam::Sideways::Left); // directions are never reset
    QCOMPARE(s.tate2, exam::Vertical::Down);
    QCOMPARE(s.reberu, level);
    QCOMPARE(s.hajime, before.hajime);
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
        QCOMPARE(f.s.Image9.visible, tested);
        QCOMPARE(f.s.timers[TimerId::Timer3].enabled, tested);
        // A ball rising past the ceiling line turns down there, or flies on.
        f.s.Image9.top = exam::kCeilingStartTop;
        f.s.Image1 = {1000, 240, 480, 480, true};
        f.s.tate1 = exam::Vertical::Up;
        QVERIFY(f.exam.tick(TimerId::Timer1));
        QCOMPARE(f.s.Image1.top, 140);
        QCOMPARE(f.s.tate1, tested ? exam::Vertical::Down : exam::Vertical::Up);
    }
}

// Catches a level that announces or displays another level's number: the
// player reads which level is starting from the box and from the display.
void LevelController::eachLevelAnnouncesAndShowsItself()
{
    const char *const fullWidthDigits[] = {"１", "２", "３", "４", "５", "６"};
    for (int level = 1; level <= exam::kLevelCount; ++level) {
        ExamFixture f;
        if (level > 1) {
            f.armLevel(level - 1);
            f.s.Shape4.width = 2512;
            f.exam.click(Control::Command2);
        } else {
            f.exam.click(Control::hajime);
        }
        f.host.clearAll();
        QVERIFY(f.exam.click(Control::Command3));
        QCOMPARE(f.s.reberu, level);
        QCOMPARE(f.host.messages.size(), std::size_t{1});
        const std::string_view announced = exam::sourceText(f.host.messages.front());
        QVERIFY(f.s.Text1);
        const std::string_view shown = exam::sourceText(*f.s.Text1);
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

void LevelController::hajimeOnlySetsUpLevel1AndStopsNothing()
{
    ExamFixture f;
    f.armLevel(6);
    f.failAndRetry(); // a retry leaves the menus usable during play
    f.ticks(TimerId::Timer1, 3);
    const exam::ExamState before = f.s;
    f.exam.click(Control::hajime);
    exam::ExamState expected = before;
    expected.hajime.enabled = false;
    expected.tuduki.enabled = false;
    expected.reberu = 1;
    expected.Command3.enabled = true;
    expected.timers[TimerId::Timer4].enabled = true;
    expected.Text2 = exam::TextId::WarmUp;
    QVERIFY(f.s == expected);

    // The balls keep moving; 確認 then arms level 1, stopping ball 2 and the ceiling.
    QVERIFY(f.exam.tick(TimerId::Timer2));
    f.exam.click(Control::Command3);
    QVERIFY(!f.s.timers[TimerId::Timer2].enabled);
    QVERIFY(!f.s.timers[TimerId::Timer3].enabled);
    QCOMPARE(f.s.Text1, exam::TextId::LevelDisplay1);
}

void LevelController::tudukiDoesNothingBeforeTheFirstStart()
{
    ExamFixture f;
    const exam::ExamState before = f.s;
    QVERIFY(f.exam.click(Control::tuduki));
    QVERIFY(f.s == before);
}

void LevelController::tudukiPutsThePlayfieldBackForARetry()
{
    ExamFixture f;
    f.armLevel(2);
    f.ticks(TimerId::Timer1, 239); // ball 1 still one tick before its hit
    f.s.Image1 = {2100, 3540, 480, 480, true};
    f.s.tate1 = exam::Vertical::Down;
    f.s.yoko1 = exam::Sideways::Right;
    f.exam.tick(TimerId::Timer1);
    QVERIFY(f.s.Image4.visible);
    const exam::ExamState failed = f.s;

    f.exam.click(Control::tuduki);
    QCOMPARE(f.s.Text2, exam::TextId::TryAgain);
    QCOMPARE(f.s.Image12.left, -200);
    QCOMPARE(f.s.Image12.top, 3840);
    QCOMPARE((std::pair{f.s.Image1.left, f.s.Image1.top}), (std::pair{0, 3840}));
    QCOMPARE((std::pair{f.s.Image6.left, f.s.Image6.top}), (std::pair{4080, 3840}));
    QCOMPARE(f.s.Image4.top, -1080);
    QVERIFY(f.s.Image4.visible); // its lowest strip shows over the playfield's top
    QCOMPARE(f.s.Image9.top, -240);
    QVERIFY(f.s.Command3.enabled);
    QVERIFY(!f.s.Image5.visible);
    QVERIFY(!f.s.timers[TimerId::Timer4].enabled);
    QCOMPARE(f.s.Shape3, failed.Shape3);
    QCOMPARE(f.s.Shape4, failed.Shape4);
    QCOMPARE(f.s.reberu, 2);
    QCOMPARE(f.s.Text1, failed.Text1);

    f.exam.click(Control::Command3);
    QCOMPARE(f.host.messages.back(), exam::TextId::Level2Starts);
    QVERIFY(f.s.timers[TimerId::Timer2].enabled);
}

void LevelController::menusStayOpenFromAFailureUntilTheNextStart()
{
    ExamFixture f;
    f.armLevel(1);
    QVERIFY(!f.exam.click(Control::tuduki));
    f.s.Image1 = {2100, 3540, 480, 480, true};
    f.s.tate1 = exam::Vertical::Down;
    f.s.yoko1 = exam::Sideways::Right;
    f.exam.tick(TimerId::Timer1);
    f.exam.click(Control::tuduki);
    f.exam.click(Control::Command3);
    f.s.Shape4.width = 2512;
    f.exam.click(Control::Command2);
    f.exam.click(Control::Command3);
    QVERIFY(f.s.hajime.enabled);
    QVERIFY(f.s.tuduki.enabled);
    f.exam.click(Control::hajime);
    QVERIFY(!f.s.hajime.enabled);
    QVERIFY(!f.s.tuduki.enabled);
    QVERIFY(f.s.owari.enabled);
}

void LevelController::level3KeepsTheLastCeilingIntervalAfterARestart_data()
{
    QTest::addColumn<int>("lastLevel");
    QTest::addColumn<int>("interval");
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
    QCOMPARE(f.s.timers[TimerId::Timer3].interval, interval);
    QVERIFY(f.s.timers[TimerId::Timer3].enabled);
}

void LevelController::level7CeilingGoesOnFromLevel6ButRestartsOnARetry()
{
    ExamFixture f;
    f.armLevel(6);
    f.ticks(TimerId::Timer3, 25);
    QCOMPARE(f.s.Image9.top, 10);
    f.s.Shape4.width = 2512;
    f.exam.click(Control::Command2);
    QCOMPARE(f.s.Image9.top, 10);
    f.exam.click(Control::Command3);
    QCOMPARE(f.s.reberu, 7);
    QCOMPARE(f.s.Image9.top, 10);
    f.exam.tick(TimerId::Timer3);
    QCOMPARE(f.s.Image9.top, 20);

    f.failAndRetry();
    QCOMPARE(f.s.reberu, 7);
    QCOMPARE(f.s.Image9.top, -240);
}

void LevelController::bugLeftPastItsStingLineStingsAtOnceInLevel5()
{
    ExamFixture f;
    f.armLevel(5);
    f.s.Image1.left = 3000; // keep ball 1 away from the bug
    f.s.Image1.top = 40;
    const int ticks = f.ticks(TimerId::Timer5, 500);
    QCOMPARE(ticks, 385);
    QCOMPARE(f.s.Image12.left, 1685);

    f.armLevel(5); // はじめから and a replay up to level 5
    QVERIFY(f.s.Image12.visible);
    QCOMPARE(f.s.Image12.left, 1685);
    f.exam.tick(TimerId::Timer5);
    QVERIFY(!f.s.timers[TimerId::Timer5].enabled);
    QVERIFY(f.s.Image4.visible);
}

void LevelController::owariUnloadsTheWindowInAnyState()
{
    for (int level = 0; level <= 7; ++level) {
        ExamFixture f;
        if (level > 0)
            f.armLevel(level);
        QVERIFY(f.exam.click(Control::owari));
        QVERIFY(f.exam.unloaded());
        QVERIFY(f.host.windows.empty());
        QVERIFY(f.host.messages.empty());
        QVERIFY(!f.exam.tick(TimerId::Timer1));
        QVERIFY(!f.exam.click(Control::owari));
    }
}

QTEST_APPLESS_MAIN(LevelController)
#include "tst_level_controller.moc"
