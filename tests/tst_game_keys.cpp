// A key for every action of the examination window, whichever control holds
// the focus, each acting once: a focused button does not also take the key,
// a key held down acts once, and Space still presses the focused button.

#include "tests/app_test_support.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>

#include <algorithm>

using apptest::ExamWindow;
using exam::TimerId;

namespace {

// Level 1 in play with a full P.K. gauge and a full DEL gauge: both 屈折 and
// 消去 would act.
exam::ExamState bothGaugesFull()
{
    exam::ExamState s;
    s.level = 1;
    s.ball1.visible = true;
    s.ball1.left = 500;
    s.ball1.top = 1000;
    s.timers[TimerId::Ball1].enabled = true;
    s.pkGauge.width = 2500;
    s.delGauge.width = 2600;
    s.startOver.enabled = false;
    s.retry.enabled = false;
    return s;
}

QWidget *control(app::ExamWindow *window, const QString &name)
{
    return window->findChild<QWidget *>(name);
}

} // namespace

class GameKeysTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { apptest::setUpApplication(); }

    void actionKeyActsOnceWhereverTheFocusIs_data();
    void actionKeyActsOnceWhereverTheFocusIs();
    void heldKeyActsOnce();
    void spaceStillPressesTheFocusedButton_data();
    void spaceStillPressesTheFocusedButton();
    void returnConfirmsOnlyWhenConfirmIsEnabled();
    void menuKeysChooseTheirItems_data();
    void menuKeysChooseTheirItems();
    void helpAndSoundKeysAskTheGame_data();
    void helpAndSoundKeysAskTheGame();
    void altHOpensTheHelpMenu();
    void settingsKeyWaitsLikeItsMenuItem();
};

void GameKeysTest::actionKeyActsOnceWhereverTheFocusIs_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("deflects");
    QTest::addColumn<bool>("erases");
    for (const char *focus : {"Picture1", "Command1", "Command2", "Picture2", "Text1", "Text2"}) {
        QTest::addRow("D, focus on %s", focus) << int(Qt::Key_D) << QString::fromLatin1(focus) << true << false;
        QTest::addRow("E, focus on %s", focus) << int(Qt::Key_E) << QString::fromLatin1(focus) << false << true;
    }
}

void GameKeysTest::actionKeyActsOnceWhereverTheFocusIs()
{
    QFETCH(int, key);
    QFETCH(QString, focus);
    QFETCH(bool, deflects);
    QFETCH(bool, erases);
    ExamWindow exam(bothGaugesFull());
    exam.showActive();
    QWidget *focused = control(exam.window, focus);
    QVERIFY(focused);
    focused->setFocus();
    QCOMPARE(QApplication::focusWidget(), focused);
    const QString typed = exam.window->findChild<QLineEdit *>(app::designerObjectName(exam::designer::kLevelDisplay))->text();

    QTest::keyClick(focused, Qt::Key(key));
    const exam::ExamState &now = exam.state();
    // 屈折 once: the direction turned once and the gauge spent; a second
    // press would find it empty and do nothing, so the cues count it.
    const auto count = [&](exam::Cue cue) {
        return int(std::count(exam.cueLog.cues.begin(), exam.cueLog.cues.end(), cue));
    };
    QCOMPARE(count(exam::Cue::Deflect), deflects ? 1 : 0);
    QCOMPARE(now.ball1Sideways, deflects ? exam::Sideways::Left : exam::Sideways::Right);
    QCOMPARE(count(exam::Cue::Erase), erases ? 1 : 0);
    QCOMPARE(now.ball1.visible, !erases);
    QCOMPARE(exam.window->findChild<QLineEdit *>(app::designerObjectName(exam::designer::kLevelDisplay))->text().contains(QLatin1Char('d'))
                 || exam.window->findChild<QLineEdit *>(app::designerObjectName(exam::designer::kLevelDisplay))->text().contains(QLatin1Char('e')),
             typed.contains(QLatin1Char('d')) || typed.contains(QLatin1Char('e'))); // nothing typed
}

void GameKeysTest::heldKeyActsOnce()
{
    // A held D: one press, then the keyboard's repeats. Each time P.K. is
    // full again, so a repeat that acted would deflect again.
    ExamWindow exam(bothGaugesFull());
    exam.showActive();
    QWidget *focused = QApplication::focusWidget();
    QTest::keyPress(focused, Qt::Key_D);
    for (int repeat = 0; repeat < 5; ++repeat) {
        QKeyEvent again(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, QStringLiteral("d"), true);
        QCoreApplication::sendEvent(focused, &again);
    }
    QTest::keyRelease(focused, Qt::Key_D);
    QCOMPARE(int(std::count(exam.cueLog.cues.begin(), exam.cueLog.cues.end(), exam::Cue::Deflect)), 1);
    QCOMPARE(exam.state().ball1Sideways, exam::Sideways::Left);
    QTest::keyClick(focused, Qt::Key_D); // a new press acts (the gauge is empty now: no cue)
    QCOMPARE(int(std::count(exam.cueLog.cues.begin(), exam.cueLog.cues.end(), exam::Cue::Deflect)), 1);
}

void GameKeysTest::spaceStillPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("cue");
    QTest::newRow("屈折") << "Command1" << int(exam::Cue::Deflect);
    QTest::newRow("消去") << "Command2" << int(exam::Cue::Erase);
}

void GameKeysTest::spaceStillPressesTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, cue);
    ExamWindow exam(bothGaugesFull());
    exam.showActive();
    QWidget *focused = control(exam.window, button);
    focused->setFocus();
    QTest::keyClick(focused, Qt::Key_Space);
    QCOMPARE(exam.cueLog.cues, std::vector<exam::Cue>{exam::Cue(cue)});
}

void GameKeysTest::returnConfirmsOnlyWhenConfirmIsEnabled()
{
    ExamWindow exam;
    exam.showActive();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(exam.messages.shown.isEmpty()); // 確認 disabled: nothing
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(exam.state().confirm.enabled);
    // Even with the focus on 屈折, Return is 確認 and 屈折 is not pressed.
    control(exam.window, QStringLiteral("Command1"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(exam.messages.shown.size(), 1); // the level's announcement, once
    QVERIFY(exam.ticking(TimerId::Ball1));
    QVERIFY(exam.cueLog.cues.empty());
}

void GameKeysTest::menuKeysChooseTheirItems_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("item");
    QTest::newRow("Ctrl+N はじめから") << int(Qt::Key_N) << "hajime";
    QTest::newRow("Ctrl+R つづきから") << int(Qt::Key_R) << "tuduki";
    QTest::newRow("Ctrl+Q 終わりにする") << int(Qt::Key_Q) << "owari";
}

void GameKeysTest::menuKeysChooseTheirItems()
{
    QFETCH(int, key);
    QFETCH(QString, item);
    // Each from the same position, by key and by the menu; the same result.
    exam::ExamState failed = bothGaugesFull();
    failed.timers[TimerId::Ball1].enabled = false;
    failed.startOver.enabled = true;
    failed.retry.enabled = true;
    ExamWindow byKey(failed);
    ExamWindow byMenu(failed);
    byKey.showActive();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::ControlModifier);
    byMenu.chooseMenu(*exam::controlNamed(item.toStdString()));
    if (item == QLatin1String("owari")) {
        apptest::processUnloads();
        QVERIFY(byKey.window.isNull());
        QVERIFY(byMenu.window.isNull());
        return;
    }
    QCOMPARE(byKey.state(), byMenu.state());
    QVERIFY(byKey.state() != failed);
}

void GameKeysTest::helpAndSoundKeysAskTheGame_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("F1") << int(Qt::Key_F1) << "help" << int(Qt::NoModifier);
    QTest::newRow("Ctrl+,") << int(Qt::Key_Comma) << "settings" << int(Qt::ControlModifier);
    QTest::newRow("M") << int(Qt::Key_M) << "sound" << int(Qt::NoModifier);
}

void GameKeysTest::helpAndSoundKeysAskTheGame()
{
    QFETCH(int, key);
    QFETCH(QString, asked);
    QFETCH(int, modifiers);
    ExamWindow exam;
    exam.showActive();
    QSignalSpy help(exam.window.data(), &app::ExamWindow::helpAsked);
    QSignalSpy settings(exam.window.data(), &app::ExamWindow::settingsAsked);
    QSignalSpy sound(exam.window.data(), &app::ExamWindow::soundSwitchAsked);
    control(exam.window, QStringLiteral("Command1"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Once: the menu items show F1 and Ctrl+, as their shortcuts, and the
    // game's key is taken before the item's shortcut could act as well.
    QCOMPARE(help.count(), asked == QLatin1String("help") ? 1 : 0);
    QCOMPARE(settings.count(), asked == QLatin1String("settings") ? 1 : 0);
    QCOMPARE(sound.count(), asked == QLatin1String("sound") ? 1 : 0);
}

void GameKeysTest::altHOpensTheHelpMenu()
{
    // In the game's own Japanese captions here; tst_window_texts presses it
    // in English too.
    ExamWindow exam;
    exam.showActive();
    QMenu *menu = apptest::menuItem(exam.window, "help")->menu();
    QVERIFY(!menu->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
    QTRY_VERIFY(menu->isVisible());
    // A letter chooses an item: S the settings.
    QSignalSpy settings(exam.window.data(), &app::ExamWindow::settingsAsked);
    QTest::keyClick(menu, Qt::Key_S);
    QCOMPARE(settings.count(), 1);
    QTRY_VERIFY(!menu->isVisible());
}

void GameKeysTest::settingsKeyWaitsLikeItsMenuItem()
{
    // While a box of the rules waits, neither the key nor the item opens
    // the settings.
    ExamWindow exam;
    exam.showActive();
    QSignalSpy settings(exam.window.data(), &app::ExamWindow::settingsAsked);
    exam.messages.whileOpen = [&](const QString &) {
        QVERIFY(exam.window->busy());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Comma, Qt::ControlModifier);
        apptest::menuItem(exam.window, "settings")->trigger();
        QCOMPARE(settings.count(), 0);
    };
    exam.chooseMenu(exam::Control::StartOver);
    exam.clickButton(exam::Control::Confirm); // the level's announcement
    QCOMPARE(exam.messages.shown.size(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Comma, Qt::ControlModifier);
    QCOMPARE(settings.count(), 1);
}

QTEST_MAIN(GameKeysTest)
#include "tst_game_keys.moc"
