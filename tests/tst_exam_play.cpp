// Playing through the real examination window: clicks on its buttons and
// menus, ticks of its timers, message boxes answered through the game's
// own interface, and what the window shows after each of them.

#include "app/widgets/picture_box.h"
#include "app/windows/exam_painting.h"
#include "exam/control_switches.h"
#include "exam/designer_names.h"
#include "exam/level_table.h"
#include "exam/null_host.h"
#include "tests/app_test_support.h"

#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>

using apptest::ExamWindow;
using exam::Control;
using exam::TimerId;

namespace {

// Would the next tick of ball 1 hit the examinee? Asks the rules themselves.
bool nextTickHits(const exam::ExamState &state)
{
    exam::NullHost host;
    exam::Examination probe(host, state);
    probe.tick(TimerId::Ball1);
    return probe.state().timers[TimerId::Ball1].enabled != state.timers[TimerId::Ball1].enabled;
}

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
    int count = 0;
};

QWidget *playfield(const ExamWindow &exam)
{
    return exam.window->findChild<app::PictureBox *>(app::designerObjectName(exam::designer::kPlayfield))->inside();
}

// The examiner's line as it reads, without the word joiners that keep a
// numeral on the line of its counter (tst_window_texts looks at those).
QString text2(const ExamWindow &exam)
{
    return exam.window->findChild<QPlainTextEdit *>(app::designerObjectName(exam::designer::kExaminerMessage))
        ->toPlainText()
        .remove(QChar(0x2060));
}

QString text1(const ExamWindow &exam)
{
    return exam.window->findChild<QLineEdit *>(app::designerObjectName(exam::designer::kLevelDisplay))->text();
}

// A text of the rules as the window shows it in Japanese.
QString q(exam::TextId text)
{
    return QString::fromUtf8(exam::sourceText(text));
}

// What the screen shows of the playfield now: the window's backing store,
// which only the window's own (partial) repaints have drawn.
QImage shownPlayfield(const ExamWindow &exam)
{
    QCoreApplication::processEvents(); // pending updates reach the backing store
    QWidget *field = playfield(exam);
    const QImage window = exam.window->screen()->grabWindow(exam.window->winId()).toImage();
    return window.copy(QRect(field->mapTo(exam.window, QPoint(0, 0)), field->size()));
}

QImage expectedPlayfield(const ExamWindow &exam)
{
    QImage image(playfield(exam)->size(), QImage::Format_RGB32);
    image.fill(QColor(0, 255, 255));
    QPainter painter(&image);
    app::paintPlayfield(painter, exam.state(), app::ExamPictures::load());
    return image;
}

} // namespace

class ExamPlay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { apptest::setUpApplication(); }

    void levelOnePlayedThroughToTheErase();
    void ballHitDropsTheBannerAndRetryLiftsIt();
    void timersFollowTheStateAfterEveryHandler_data();
    void timersFollowTheStateAfterEveryHandler();
    void noTimerTicksWhileAMessageBoxIsOpen();
    void quitMidLevelUnloadsTheWindow();
    void closingWhileABoxIsOpenLetsTheHandlerFinishThenUnloads();
    void closingBetweenHandlersUnloadsAtOnce();
    void closingDuringAnEffectUnloadsAtOnce_data();
    void closingDuringAnEffectUnloadsAtOnce();
    void anExposeDuringAnEffectIsRepainted();
    void lastLevelErasedGraduates();
    void keyboardPressesTheFocusedButton();
    void playerMayTypeIntoTheLevelDisplayUntilTheNextLevelStart();
    void eachControlIsEnabledByItsOwnSwitch_data();
    void eachControlIsEnabledByItsOwnSwitch();
};

void ExamPlay::levelOnePlayedThroughToTheErase()
{
    ExamWindow exam;
    exam.showActive();

    exam.chooseMenu(exam::Control::StartOver);
    QCOMPARE(text2(exam), q(exam::TextId::WarmUp));
    QVERIFY(apptest::button(exam.window, exam::Control::Confirm)->isEnabled());
    QVERIFY(!apptest::menuItem(exam.window, exam::Control::StartOver)->isEnabled());
    QVERIFY(exam.ticking(TimerId::Examiner));

    exam.clickButton(exam::Control::Confirm);
    QCOMPARE(exam.messages.shown, QStringList{q(exam::kLevelTable[0].announcement)});
    QCOMPARE(text1(exam), QStringLiteral("1"));
    QVERIFY(text2(exam).isEmpty());
    QVERIFY(exam.ticking(TimerId::Ball1));
    QVERIFY(!exam.ticking(TimerId::Examiner));

    // Play: deflect whenever the ball would reach the examinee next.
    int ticks = 0;
    int deflects = 0;
    while (exam.state().delGauge.width <= 2500) {
        QVERIFY2(ticks < 5000, "the gauge never filled");
        if (nextTickHits(exam.state())) {
            QVERIFY2(exam.state().pkGauge.width >= 2500, "P.K. was not full when needed");
            exam.clickButton(exam::Control::Deflect);
            ++deflects;
            QCOMPARE(exam.state().pkGauge.width, 0);
        }
        QVERIFY(exam.tick(TimerId::Ball1));
        ++ticks;
    }
    QVERIFY(deflects > 0);
    QCOMPARE(exam.cueLog.cues, std::vector<exam::Cue>(deflects, exam::Cue::Deflect));
    QCOMPARE(shownPlayfield(exam), expectedPlayfield(exam));

    // 消去: the ball goes and the flash grows, each step drawn before the box.
    PaintCounter paints(playfield(exam));
    int paintsBeforeBox = -1;
    exam.messages.whileOpen = [&](const QString &) {
        paintsBeforeBox = paints.count;
        QVERIFY(exam.state().eraseFlash.visible);
        QCOMPARE(exam.state().eraseFlash.width, 4540);
    };
    exam.clickButton(exam::Control::Erase);
    QVERIFY2(paintsBeforeBox >= 1 + 32, qPrintable(QString::number(paintsBeforeBox)));
    QCOMPARE(exam.messages.shown.last(), q(exam::TextId::EraseDone));
    QCOMPARE(exam.cueLog.cues.back(), exam::Cue::Erase);

    // Level 2 is announced by the examiner, and by 確認.
    QCOMPARE(exam.state().level, 2);
    QCOMPARE(text2(exam), q(exam::kAdvanceMessages[0]));
    QVERIFY(exam.ticking(TimerId::Examiner));
    QVERIFY(!exam.ticking(TimerId::Ball1));
    QCOMPARE(shownPlayfield(exam), expectedPlayfield(exam));
    exam.messages.whileOpen = nullptr;
    exam.clickButton(exam::Control::Confirm);
    QCOMPARE(exam.messages.shown.last(), q(exam::kLevelTable[1].announcement));
    QCOMPARE(text1(exam), QStringLiteral("2"));
    QVERIFY(exam.ticking(TimerId::Ball2));
}

void ExamPlay::ballHitDropsTheBannerAndRetryLiftsIt()
{
    ExamWindow exam;
    exam.showActive();
    exam.chooseMenu(exam::Control::StartOver);
    exam.clickButton(exam::Control::Confirm);

    int ticks = 0;
    while (!nextTickHits(exam.state())) {
        QVERIFY(ticks < 1000);
        exam.tick(TimerId::Ball1);
        ++ticks;
    }
    QCOMPARE(ticks, 239); // no deflect: the ball reaches the examinee on its 240th tick
    QCoreApplication::processEvents();
    PaintCounter paints(playfield(exam));
    exam.tick(TimerId::Ball1);
    QVERIFY(!exam.ticking(TimerId::Ball1));
    QCOMPARE(exam.cueLog.cues, std::vector<exam::Cue>{exam::Cue::Collision});
    QVERIFY(paints.count >= 127); // every write of the banner's fall was drawn as it came
    QVERIFY(exam.state().failureBanner.visible);
    QCOMPARE(exam.state().failureBanner.top, 1020);
    QCOMPARE(app::imageRect(exam.state().failureBanner), QRect(8, 68, 297, 81));
    QVERIFY(exam.state().hitMark.visible);
    QCOMPARE(shownPlayfield(exam), expectedPlayfield(exam));
    QVERIFY(!exam.anyTimerRunning());
    QVERIFY(apptest::menuItem(exam.window, exam::Control::Retry)->isEnabled());
    QVERIFY(!apptest::button(exam.window, exam::Control::Confirm)->isEnabled());

    exam.chooseMenu(exam::Control::Retry);
    QCOMPARE(text2(exam), q(exam::TextId::TryAgain));
    QCOMPARE(exam.state().failureBanner.top, -1080);
    QVERIFY(!exam.state().hitMark.visible);
    QCOMPARE(exam.state().ball1.left, 0);
    QCOMPARE(shownPlayfield(exam), expectedPlayfield(exam));
    QVERIFY(apptest::button(exam.window, exam::Control::Confirm)->isEnabled());

    exam.clickButton(exam::Control::Confirm);
    QCOMPARE(exam.messages.shown.last(), q(exam::kLevelTable[0].announcement));
    QVERIFY(exam.ticking(TimerId::Ball1));
    QVERIFY(exam.tick(TimerId::Ball1));
    // From its start place, on in the direction it last had (left, at the hit).
    QCOMPARE(exam.state().ball1.left, -100);
    QCOMPARE(exam.state().ball1.top, 3940);
}

void ExamPlay::timersFollowTheStateAfterEveryHandler_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QList<bool>>("running"); // by TimerId
    QTest::addColumn<qint64>("ceilingPeriodUs");
    QTest::addColumn<qint64>("bugPeriodUs");

    QTest::newRow("level 1") << 1 << QList<bool>{true, false, false, false, false} << 0LL << 0LL;
    QTest::newRow("level 2") << 2 << QList<bool>{true, true, false, false, false} << 0LL << 0LL;
    QTest::newRow("level 3") << 3 << QList<bool>{true, false, true, false, false} << 500000LL << 0LL;
    QTest::newRow("level 4") << 4 << QList<bool>{true, false, true, false, false} << 220000LL << 0LL;
    QTest::newRow("level 5") << 5 << QList<bool>{true, false, false, false, true} << 0LL << 60000LL;
    QTest::newRow("level 6") << 6 << QList<bool>{true, true, true, false, false} << 900000LL << 0LL;
    QTest::newRow("level 7") << 7 << QList<bool>{true, true, true, false, true} << 1400000LL << 60000LL;
}

void ExamPlay::timersFollowTheStateAfterEveryHandler()
{
    QFETCH(int, level);
    QFETCH(QList<bool>, running);
    QFETCH(qint64, ceilingPeriodUs);
    QFETCH(qint64, bugPeriodUs);

    exam::ExamState waiting;
    app::DebugStart{level, 0}.apply(waiting);
    ExamWindow exam(waiting);
    QVERIFY(exam.ticking(TimerId::Examiner));
    exam.clickButton(exam::Control::Confirm);

    for (std::size_t i = 0; i < exam::kTimers.size(); ++i)
        QCOMPARE(exam.ticking(exam::kTimers[i]), running.at(static_cast<qsizetype>(i)));
    // The interval 1 runs at the platform's 64 Hz.
    QCOMPARE(exam.periodUs(TimerId::Ball1), 15625);
    if (ceilingPeriodUs)
        QCOMPARE(exam.periodUs(TimerId::Ceiling), ceilingPeriodUs);
    if (bugPeriodUs)
        QCOMPARE(exam.periodUs(TimerId::Bug), bugPeriodUs);
}

void ExamPlay::noTimerTicksWhileAMessageBoxIsOpen()
{
    // はじめから during a retried level keeps its timers running into the
    // next announcement: they are held while the box is open.
    exam::ExamState waiting;
    app::DebugStart{3, 0}.apply(waiting);
    waiting.startOver.enabled = true; // as after a failure in an earlier try
    waiting.retry.enabled = true;
    ExamWindow exam(waiting);
    exam.clickButton(exam::Control::Confirm);
    QVERIFY(exam.ticking(TimerId::Ceiling));
    exam.chooseMenu(exam::Control::StartOver);
    QVERIFY(exam.ticking(TimerId::Ball1));

    bool heldWhileOpen = false;
    bool tickDelivered = true;
    exam.messages.whileOpen = [&](const QString &) {
        heldWhileOpen = !exam.anyTimerRunning();
        const exam::ExamState before = exam.state();
        exam.advance(1000); // a second of the clock: ticks would fall due
        exam.tick(TimerId::Ball1); // and a stray one
        tickDelivered = exam.state() != before;
    };
    exam.clickButton(exam::Control::Confirm);
    QVERIFY(heldWhileOpen);
    QVERIFY(!tickDelivered);
    QVERIFY(exam.ticking(TimerId::Ball1)); // running again from the state
}

void ExamPlay::quitMidLevelUnloadsTheWindow()
{
    ExamWindow exam;
    exam.showActive();
    exam.chooseMenu(exam::Control::StartOver);
    exam.clickButton(exam::Control::Confirm);
    for (int i = 0; i < 10; ++i)
        exam.tick(TimerId::Ball1);

    exam.chooseMenu(exam::Control::Quit);
    QVERIFY(!exam.window->isVisible());
    QVERIFY(!exam.anyTimerRunning());
    QVERIFY(exam.messages.shown.size() == 1); // no message on quitting
    apptest::processUnloads();
    QVERIFY(exam.window.isNull());
}

void ExamPlay::closingWhileABoxIsOpenLetsTheHandlerFinishThenUnloads()
{
    ExamWindow exam;
    exam.showActive();
    exam.chooseMenu(exam::Control::StartOver);
    bool stillLoadedInBox = false;
    exam.messages.whileOpen = [&](const QString &) {
        exam.window->close();
        stillLoadedInBox = exam.window->isVisible();
    };
    exam.clickButton(exam::Control::Confirm);
    QCOMPARE(exam.messages.dismissals, 1);
    QVERIFY(stillLoadedInBox);
    QVERIFY(!exam.window.isNull());
    QVERIFY(exam.window->state().timers[TimerId::Ball1].enabled); // the handler armed the level before the window went
    QVERIFY(!exam.window->isVisible());
    QVERIFY(!exam.anyTimerRunning());
    apptest::processUnloads();
    QVERIFY(exam.window.isNull());
}

void ExamPlay::closingBetweenHandlersUnloadsAtOnce()
{
    ExamWindow exam;
    exam.showActive();
    exam.window->close();
    QVERIFY(!exam.window->isVisible());
    QCOMPARE(exam.messages.dismissals, 0);
    apptest::processUnloads();
    QVERIFY(exam.window.isNull());
}

namespace {

// Level 1 in play, ball 1 one step before the examinee.
exam::ExamState ballAboutToHit()
{
    exam::ExamState state;
    app::DebugStart{1, 0}.apply(state);
    exam::NullHost host;
    exam::Examination rules(host, state);
    rules.click(Control::Confirm);
    state = rules.state();
    state.ball1.left = 2100;
    state.ball1.top = 3540;
    state.ball1Sideways = exam::Sideways::Right;
    state.ball1Vertical = exam::Vertical::Down;
    return state;
}

// Level 2 waiting for 確認 with a full DEL gauge: 消去 passes it.
exam::ExamState readyToErase()
{
    exam::ExamState state;
    app::DebugStart{2, 2512}.apply(state);
    return state;
}

} // namespace

// Effects at the player's pace, on the window's virtual clock: the close box
// in the middle of one unloads the window then and there, the handler run to
// its end without showing the rest, and no time has to pass for it.
void ExamPlay::closingDuringAnEffectUnloadsAtOnce_data()
{
    QTest::addColumn<QString>("effect");
    QTest::newRow("the banner's fall") << "banner";
    QTest::newRow("the erase flash") << "flash";
}

void ExamPlay::closingDuringAnEffectUnloadsAtOnce()
{
    QFETCH(QString, effect);
    const bool banner = effect == QLatin1String("banner");
    ExamWindow exam(banner ? ballAboutToHit() : readyToErase(), app::EffectDurations::human());
    exam.showActive();
    if (banner)
        exam.advance(16); // the tick that hits
    else
        exam.clickButton(exam::Control::Erase);
    exam.advance(500); // well into the fall, or the flash after the first pause
    QVERIFY(exam.window->busy());
    if (banner) {
        QVERIFY(exam.state().failureBanner.top > -1080 + 7 * 300); // falling, not yet at rest
    } else {
        QVERIFY(exam.state().eraseFlash.visible);
        QVERIFY(exam.state().eraseFlash.width < 200 + 31 * 140); // growing, not yet grown
    }

    exam.window->close();
    QVERIFY(!exam.window->isVisible());
    QVERIFY(!exam.anyTimerRunning());
    QCOMPARE(exam.messages.shown.size(), 0); // the erase's box was not shown
    if (banner)
        QCOMPARE(exam.state().failureBanner.top, -1080 + 7 * 300); // the handler ran to its end
    else
        QCOMPARE(exam.state().level, 3);
    apptest::processUnloads();
    QVERIFY(exam.window.isNull());
}

// While a step of the banner's fall is on screen the window still answers
// its events: a repaint it is asked for (an expose) comes, and shows the
// fall where it is.
void ExamPlay::anExposeDuringAnEffectIsRepainted()
{
    ExamWindow exam(ballAboutToHit(), app::EffectDurations::human());
    exam.showActive();
    exam.advance(16);
    exam.advance(300);
    QVERIFY(exam.window->busy());
    PaintCounter paints(playfield(exam));
    playfield(exam)->update(); // as an expose asks
    QCoreApplication::processEvents();
    QVERIFY(paints.count > 0);
    QVERIFY(exam.window->busy());
    QCOMPARE(shownPlayfield(exam), expectedPlayfield(exam));
    const int midFall = exam.state().failureBanner.top;
    exam.advance(2000); // the rest of the fall
    QVERIFY(!exam.window->busy());
    QVERIFY(exam.state().failureBanner.top != midFall);
    QCOMPARE(shownPlayfield(exam), expectedPlayfield(exam));
}

void ExamPlay::lastLevelErasedGraduates()
{
    exam::ExamState waiting;
    app::DebugStart{7, 2512}.apply(waiting);
    ExamWindow exam(waiting);
    exam.showActive();
    bool graduated = false;
    bool loadedWhenGraduating = false;
    connect(&exam.keeping, &app::PlayKeeper::outcomeKept, this, [&](const app::PlayOutcome &outcome) {
        graduated = std::holds_alternative<app::GraduationKept>(outcome);
        loadedWhenGraduating = exam.window->isVisible();
    });
    exam.clickButton(exam::Control::Erase);
    QCOMPARE(exam.messages.shown, QStringList{q(exam::TextId::EraseDone)});
    QVERIFY(graduated);
    QVERIFY(loadedWhenGraduating); // the graduation window comes before this one goes
    QVERIFY(!exam.window->isVisible());
    apptest::processUnloads();
    QVERIFY(exam.window.isNull());
}

void ExamPlay::keyboardPressesTheFocusedButton()
{
    exam::ExamState waiting;
    app::DebugStart{1, 0}.apply(waiting);
    waiting.pkGauge.width = 2500;
    ExamWindow exam(waiting);
    exam.showActive();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // the playfield -> 屈折
    QCOMPARE(QApplication::focusWidget(), apptest::button(exam.window, exam::Control::Deflect));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(exam.cueLog.cues, std::vector<exam::Cue>{exam::Cue::Deflect});
    QCOMPARE(exam.state().ball1Sideways, exam::Sideways::Left);

    // Arrow keys and letters move nothing: the examinee stays where it stands.
    const exam::Image player = exam.state().examinee;
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_A, Qt::Key_D})
        QTest::keyClick(exam.window, key);
    QCOMPARE(exam.state().examinee, player);

    apptest::button(exam.window, exam::Control::Confirm)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(exam.messages.shown, QStringList{q(exam::kLevelTable[0].announcement)});
}

void ExamPlay::playerMayTypeIntoTheLevelDisplayUntilTheNextLevelStart()
{
    exam::ExamState waiting;
    app::DebugStart{1, 0}.apply(waiting);
    ExamWindow exam(waiting);
    exam.showActive();
    exam.clickButton(exam::Control::Confirm);
    auto *display = exam.window->findChild<QLineEdit *>(app::designerObjectName(exam::designer::kLevelDisplay));
    display->setFocus();
    QTest::keyClicks(display, "x");
    QCOMPARE(display->text(), QStringLiteral("1x"));
    exam.tick(TimerId::Ball1);
    QCOMPARE(display->text(), QStringLiteral("1x")); // nothing in the game reads or rewrites it

    // Fail, retry and arm the same level: 確認 writes "1" over the typing.
    while (exam.tick(TimerId::Ball1)) {
    }
    exam.chooseMenu(exam::Control::Retry);
    exam.clickButton(exam::Control::Confirm);
    QCOMPARE(display->text(), QStringLiteral("1"));
}

void ExamPlay::eachControlIsEnabledByItsOwnSwitch_data()
{
    QTest::addColumn<int>("control");
    QTest::addColumn<bool>("on");
    for (const Control c : exam::kControls) {
        const std::string name(exam::designerName(c));
        QTest::addRow("%s on, the others off", name.c_str()) << int(c) << true;
        QTest::addRow("%s off, the others on", name.c_str()) << int(c) << false;
    }
}

// The window greys out each button and menu item as the rules' switch for
// it says (tst_control_switches holds the switches to their controls).
void ExamPlay::eachControlIsEnabledByItsOwnSwitch()
{
    QFETCH(int, control);
    QFETCH(bool, on);
    exam::ExamState s;
    for (const exam::ControlSwitch &c : exam::kControlSwitches)
        (s.*c.enabledBy).enabled = (int(c.control) == control) == on;
    ExamWindow exam(s);
    for (const Control c : exam::kControls) {
        const std::string name(exam::designerName(c));
        QObject *shown = exam.window->findChild<QObject *>(QString::fromStdString(name));
        QVERIFY2(shown, name.c_str());
        QCOMPARE(shown->property("enabled").toBool(), exam::controlEnabled(s, c));
    }
}

QTEST_MAIN(ExamPlay)
#include "tst_exam_play.moc"
