// A player with a keyboard and no mouse: from the briefing through level 1
// (deflecting with D, erasing with E, answering the game's real message
// boxes with Return), and from a later level to the graduation window and
// out of the game with its key. Not one mouse event is sent.

#include "app/app_flow.h"
#include "exam/null_host.h"
#include "tests/app_test_support.h"
#include "tests/flow_test_support.h"

#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Counts every mouse press anywhere, to show the play needed none.
struct MouseWatch : QObject {
    MouseWatch() { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        presses += event->type() == QEvent::MouseButtonPress;
        return false;
    }
    int presses = 0;
};

bool nextTickHits(const exam::ExamState &state)
{
    exam::NullHost host;
    exam::Examination probe(host, state);
    probe.tick(exam::TimerId::Ball1);
    return probe.state().timers[exam::TimerId::Ball1].enabled != state.timers[exam::TimerId::Ball1].enabled;
}

struct KeyboardGame {
    apptest::CueLog cueLog;
    apptest::VirtualTicks *clock = nullptr;
    std::unique_ptr<app::AppFlow> flow;

    explicit KeyboardGame(std::function<void(exam::ExamState &)> prepare = {})
    {
        app::AppFlow::Setup setup;
        apptest::onVirtualClock(setup, clock);
        setup.openCuePlayers = cueLog.opener();
        setup.prepareExamination = std::move(prepare);
        flow = std::make_unique<app::AppFlow>(std::move(setup));
    }

    void toExamination() { QVERIFY(apptest::toExamination(*flow)); }
};

} // namespace

class KeyboardPlay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { apptest::setUpApplication(); }
    void briefingThroughLevelOne();
    void lastLevelToTheGraduationAndOut();
};

void KeyboardPlay::briefingThroughLevelOne()
{
    MouseWatch mouse;
    apptest::ReturnOnBoxes boxes{5};
    KeyboardGame game;
    game.toExamination();
    app::ExamWindow *window = game.flow->examination();

    apptest::pressKey(window, Qt::Key_N, Qt::ControlModifier); // はじめから
    QCOMPARE(window->state().level, 1);
    apptest::pressKey(window, Qt::Key_Return); // 確認, and Return on its box
    QTRY_VERIFY(window->state().timers[exam::TimerId::Ball1].enabled);

    int deflects = 0;
    for (int tick = 0; tick < 5000 && window->state().timers[exam::TimerId::Ball1].enabled; ++tick) {
        if (window->state().delGauge.width > 2500) {
            apptest::pressKey(window, Qt::Key_E);
            break;
        }
        if (nextTickHits(window->state())) {
            apptest::pressKey(window, Qt::Key_D);
            ++deflects;
        }
        game.clock->advance(16);
    }
    QVERIFY(deflects > 0);
    QTRY_COMPARE(window->state().level, 2); // passed (once its box is answered): the next level waits
    QCOMPARE(boxes.texts.size(), 2);     // the level's announcement and the erase's box
    QCOMPARE(mouse.presses, 0);
}

void KeyboardPlay::lastLevelToTheGraduationAndOut()
{
    // The debugging start at the last level, its 確認 pressed and the DEL
    // gauge full: one 消去 from passing it.
    const auto lastLevelNearlyPassed = [](exam::ExamState &state) {
        app::DebugStart{7, 0}.apply(state);
        exam::NullHost host;
        exam::Examination rules(host, state);
        rules.click(exam::Control::Confirm);
        state = rules.state();
        state.pkGauge.width = 2500;
        state.delGauge.width = 2600;
    };
    MouseWatch mouse;
    apptest::ReturnOnBoxes boxes{5};
    KeyboardGame game(lastLevelNearlyPassed);
    QSignalSpy ended(game.flow.get(), &app::AppFlow::ended);
    game.toExamination();

    apptest::pressKey(game.flow->examination(), Qt::Key_E);
    apptest::processUnloads();
    QTRY_VERIFY(game.flow->graduation());
    QVERIFY(!game.flow->examination());
    game.flow->graduation()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game.flow->graduation()));
    apptest::pressKey(game.flow->graduation(), Qt::Key_Return); // 終了
    apptest::processUnloads();
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(mouse.presses, 0);
}

QTEST_MAIN(KeyboardPlay)
#include "tst_keyboard_play.moc"
