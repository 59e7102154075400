// The player's pause in the examination window, on a virtual clock: while
// paused every timer keeps the time it had left, no click reaches the rules,
// and the playfield hides the balls under a line that says how to go on.
// Outside a level in play the pause keys do nothing.

#include "app/widgets/picture_box.h"
#include "app/windows/exam_painting.h"
#include "tests/app_test_support.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>

using apptest::ExamWindow;
using exam::TimerId;

namespace {

QWidget *playfield(const ExamWindow &exam)
{
    return exam.window->findChild<app::PictureBox *>(app::designerObjectName(exam::designer::kPlayfield))->inside();
}

QImage shownPlayfield(const ExamWindow &exam)
{
    QCoreApplication::processEvents();
    QWidget *field = playfield(exam);
    const QImage window = exam.window->screen()->grabWindow(exam.window->winId()).toImage();
    return window.copy(QRect(field->mapTo(exam.window, QPoint(0, 0)), field->size()));
}

// Level 1 in play for `ms`.
void startLevelOne(ExamWindow &exam, std::int64_t ms)
{
    exam.showActive();
    exam.chooseMenu(exam::Control::StartOver);
    exam.clickButton(exam::Control::Confirm);
    exam.advance(ms);
}

// How many timer handlers run from now on.
struct TickCount {
    explicit TickCount(app::ExamWindow *window)
    {
        QObject::connect(window, &app::ExamWindow::timerTicked, window, [this] { ++count; });
    }
    int count = 0;
};

std::array<std::optional<std::int64_t>, exam::kTimers.size()> remaining(const ExamWindow &exam)
{
    std::array<std::optional<std::int64_t>, exam::kTimers.size()> left;
    for (const TimerId id : exam::kTimers)
        left[static_cast<std::size_t>(id)] = exam.window->timers().remainingUs(id, exam.window->tickSource().nowUs());
    return left;
}

} // namespace

class Pause : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { apptest::setUpApplication(); }

    void pauseHoldsEveryTimerWhereItWas_data();
    void pauseHoldsEveryTimerWhereItWas();
    void noClickReachesTheRulesWhilePaused_data();
    void noClickReachesTheRulesWhilePaused();
    void clickOnThePlayfieldGoesOn();
    void pausedPlayfieldHidesTheBallsAndSaysHowToGoOn();
    void pauseKeysDoNothingOutsidePlay_data();
    void pauseKeysDoNothingOutsidePlay();
    void pauseKeyTypedInTheLevelDisplayStillPauses();
    void soundStreamOnlyWhileALevelIsHeard();
};

void Pause::pauseHoldsEveryTimerWhereItWas_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<qint64>("pauseMs");
    QTest::newRow("P, 3 s") << int(Qt::Key_P) << 3000LL;
    QTest::newRow("Pause, 10 ms") << int(Qt::Key_Pause) << 10LL;
    QTest::newRow("P, a minute") << int(Qt::Key_P) << 60000LL;
}

void Pause::pauseHoldsEveryTimerWhereItWas()
{
    QFETCH(int, key);
    QFETCH(qint64, pauseMs);
    ExamWindow exam;
    startLevelOne(exam, 1007);
    const exam::ExamState before = exam.state();
    const auto leftBefore = remaining(exam);
    QVERIFY(leftBefore[0]); // ball 1's timer runs

    QTest::keyClick(exam.window, Qt::Key(key));
    QVERIFY(exam.window->paused());
    TickCount ticks(exam.window);
    exam.advance(pauseMs);
    QCOMPARE(ticks.count, 0);
    QCOMPARE(exam.state(), before);
    QCOMPARE(remaining(exam), leftBefore);

    QTest::keyClick(exam.window, Qt::Key(key));
    QVERIFY(!exam.window->paused());
    QCOMPARE(remaining(exam), leftBefore);
    exam.advance(100);
    QVERIFY(ticks.count > 0);
    QVERIFY(exam.state().ball1 != before.ball1); // the ball goes on
}

void Pause::noClickReachesTheRulesWhilePaused_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("屈折") << "Command1";
    QTest::newRow("消去") << "Command2";
    QTest::newRow("はじめから") << "hajime";
    QTest::newRow("つづきから") << "tuduki";
    QTest::newRow("D") << "D";
    QTest::newRow("Ctrl+N") << "Ctrl+N";
    QTest::newRow("Return on a focused 屈折") << "Return";
    QTest::newRow("E in the level display") << "E in Text1";
}

void Pause::noClickReachesTheRulesWhilePaused()
{
    QFETCH(QString, control);
    ExamWindow exam;
    // P.K. full, so that 屈折 would act.
    startLevelOne(exam, 1500);
    QCOMPARE(exam.state().pkGauge.width, 2500);
    QTest::keyClick(exam.window, Qt::Key_P);
    const exam::ExamState before = exam.state();
    const std::size_t cues = exam.cueLog.cues.size();

    if (control == QLatin1String("D"))
        QTest::keyClick(exam.window, Qt::Key_D);
    else if (control == QLatin1String("Return")) {
        QWidget *deflect = apptest::button(exam.window, exam::Control::Deflect);
        deflect->setFocus();
        QTest::keyClick(deflect, Qt::Key_Return);
    } else if (control == QLatin1String("E in Text1")) {
        auto *text1 = exam.window->findChild<QLineEdit *>(app::designerObjectName(exam::designer::kLevelDisplay));
        const QString shown = text1->text();
        text1->setFocus();
        QTest::keyClick(text1, Qt::Key_E);
        QCOMPARE(text1->text(), shown);
    } else if (control == QLatin1String("Ctrl+N"))
        QTest::keyClick(exam.window, Qt::Key_N, Qt::ControlModifier);
    else if (const auto named = exam::controlNamed(control.toStdString()); named < exam::Control::StartOver)
        exam.clickButton(*named); // the buttons come before the menu's items
    else
        exam.chooseMenu(*named);
    QCOMPARE(exam.state(), before);
    QCOMPARE(exam.cueLog.cues.size(), cues);
    QVERIFY(exam.window->paused());
}

void Pause::clickOnThePlayfieldGoesOn()
{
    ExamWindow exam;
    startLevelOne(exam, 500);
    QTest::keyClick(exam.window, Qt::Key_P);
    QVERIFY(exam.window->paused());
    QTest::mouseClick(playfield(exam), Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!exam.window->paused());
    QVERIFY(exam.ticking(TimerId::Ball1));
}

void Pause::pausedPlayfieldHidesTheBallsAndSaysHowToGoOn()
{
    ExamWindow exam;
    startLevelOne(exam, 500);
    const QRect ball = app::imageRect(exam.state().ball1);
    const auto blackIn = [](const QImage &image, const QRect &area) {
        int black = 0;
        for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
            for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
                black += image.pixelColor(x, y) == QColor(Qt::black);
        return black;
    };
    const QImage playing = shownPlayfield(exam);
    QVERIFY(blackIn(playing, ball) > 50); // the ball is a black disc

    QTest::keyClick(exam.window, Qt::Key_P);
    const QImage paused = shownPlayfield(exam);
    QCOMPARE(blackIn(paused, ball), 0);
    // Dimmed: no pixel of the bright cyan field is left.
    QCOMPARE(playing.pixelColor(2, 2), QColor(0, 255, 255));
    QVERIFY(paused.pixelColor(2, 2) != QColor(0, 255, 255));
    // The line across the middle: white text on a dark band.
    int white = 0;
    for (int x = 0; x < paused.width(); ++x)
        for (int y = paused.height() * 2 / 5; y < paused.height() * 3 / 5; ++y)
            white += paused.pixelColor(x, y) == QColor(Qt::white);
    QVERIFY2(white > 100, qPrintable(QString::number(white)));

    QTest::keyClick(exam.window, Qt::Key_P);
    QVERIFY(blackIn(shownPlayfield(exam), ball) > 50);
}

void Pause::pauseKeysDoNothingOutsidePlay_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("before the first level") << "design";
    QTest::newRow("waiting for 確認") << "waiting";
    QTest::newRow("after a failure") << "failed";
}

void Pause::pauseKeysDoNothingOutsidePlay()
{
    QFETCH(QString, when);
    ExamWindow exam;
    exam.showActive();
    if (when != QLatin1String("design"))
        exam.chooseMenu(exam::Control::StartOver);
    if (when == QLatin1String("failed")) {
        exam.clickButton(exam::Control::Confirm);
        exam.advance(30000); // nobody deflects: the ball reaches the examinee
        QVERIFY(!exam.state().timers[TimerId::Ball1].enabled);
        QVERIFY(exam.state().failureBanner.visible); // GAME OVER
    }
    const exam::ExamState before = exam.state();
    QTest::keyClick(exam.window, Qt::Key_P);
    QTest::keyClick(exam.window, Qt::Key_Pause);
    QVERIFY(!exam.window->paused());
    QVERIFY(!exam.window->timers().held());
    QCOMPARE(exam.state(), before);
    if (when == QLatin1String("waiting")) {
        exam.advance(600);
        QVERIFY(exam.state().examinerMouthClosed.visible != before.examinerMouthClosed.visible); // the examiner still talks
    }
}

void Pause::pauseKeyTypedInTheLevelDisplayStillPauses()
{
    // The level display takes typing; the pause key is the game's all the same.
    ExamWindow exam;
    startLevelOne(exam, 500);
    auto *text1 = exam.window->findChild<QLineEdit *>(app::designerObjectName(exam::designer::kLevelDisplay));
    text1->setFocus();
    const QString shown = text1->text();
    QTest::keyClick(text1, Qt::Key_P);
    QVERIFY(exam.window->paused());
    QCOMPARE(text1->text(), shown);
}

// The sound players are told when a level is in play where the player
// hears it, and only when that changes: they keep a sound stream playing
// only then, so the sound server rests in menus, pauses and a hidden window.
void Pause::soundStreamOnlyWhileALevelIsHeard()
{
    ExamWindow exam;
    std::vector<bool> &told = exam.cueLog.levelHeard;
    exam.window->setAutoPause(false); // hidden below without pausing
    exam.showActive();
    exam.chooseMenu(exam::Control::StartOver);
    QCOMPARE(told, std::vector<bool>{false}); // waiting for 確認
    exam.clickButton(exam::Control::Confirm);
    exam.advance(500);
    QCOMPARE(told, (std::vector<bool>{false, true}));

    QTest::keyClick(exam.window, Qt::Key_P);
    QVERIFY(exam.window->paused());
    QCOMPARE(told.back(), false);
    QTest::keyClick(exam.window, Qt::Key_P);
    QVERIFY(!exam.window->paused());
    QCOMPARE(told.back(), true);

    exam.window->hide();
    QCOMPARE(told.back(), false);
    exam.showActive();
    QCOMPARE(told.back(), true);

    // Sound off in play: the same players rest and are given no cue; on
    // again, they hear the level and its cues.
    exam.window->setSound(false);
    QCOMPARE(told.back(), false);
    const std::size_t cuesBefore = exam.cueLog.cues.size();
    exam.advance(1600); // the P.K. gauge full again
    exam.clickButton(exam::Control::Deflect);
    QVERIFY(exam.state().pkGauge.width < 2500); // 屈折 was taken ...
    QCOMPARE(exam.cueLog.cues.size(), cuesBefore); // ... in silence
    exam.window->setSound(true);
    QCOMPARE(exam.cueLog.opened, 1);
    QCOMPARE(told.back(), true);
    exam.advance(1600);
    exam.clickButton(exam::Control::Deflect);
    QCOMPARE(exam.cueLog.cues.size(), cuesBefore + 1);

    // Nobody deflects: a ball reaches the examinee and the level ends.
    for (int i = 0; i < 600 && exam.state().timers[exam::TimerId::Ball1].enabled; ++i)
        exam.advance(100);
    QVERIFY(!exam.state().timers[exam::TimerId::Ball1].enabled);
    // Each change told once.
    QCOMPARE(told, (std::vector<bool>{false, true, false, true, false, true, /* M */ false, true, false}));
}

QTEST_MAIN(Pause)
#include "tst_pause.moc"
