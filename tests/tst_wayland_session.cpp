// The game in a Wayland session without any X server (weston, started by
// display_session.sh): the platform is chosen as the game chooses it, the
// windows come up on Wayland where the compositor puts them, the window
// sequence plays to the start of level 1, with its real message box, and
// 終わりにする ends the program. The compositor has no seat to click with, so
// the test clicks through Qt itself. A session whose X display is gone
// falls back to Wayland.

#include "app/app_flow.h"
#include "app/app_setup.h"
#include "app/platform/platform_choice.h"
#include "app/windows/message_presenter.h"
#include "app/windows/object_names.h"
#include "exam/exam_state.h"
#include "exam/exam_texts.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <string_view>

namespace {

constexpr int kWaitMs = 60000;

bool onScreen(QWidget *window)
{
    return window && window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
}

QPushButton *button(QWidget *window, std::string_view name)
{
    return window->findChild<QPushButton *>(app::designerObjectName(name));
}

QPushButton *button(QWidget *window, exam::Control control)
{
    return button(window, exam::designerName(control));
}

// A click on a menu bar item, at its place on the bar.
void clickMenu(QMainWindow *window, exam::Control item)
{
    QMenuBar *bar = window->menuBar();
    QAction *action = window->findChild<QAction *>(app::designerObjectName(item));
    QVERIFY(action);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
}

} // namespace

class WaylandSession : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowsPlayToALevelStartAndEndFromOwari();
    void gameFallsBackToWaylandWhenX11CannotStart();
};

void WaylandSession::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        QSKIP("needs a Wayland compositor (run through display_session.sh wayland)");
    QVERIFY(qEnvironmentVariableIsEmpty("DISPLAY"));
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    app::setUpApplication(*qApp);
}

void WaylandSession::windowsPlayToALevelStartAndEndFromOwari()
{
    app::AppFlow::Setup setup;
    setup.effectDurations = app::EffectDurations::instant(); // the pauses are not what is tested here
    app::AppFlow flow(std::move(setup));
    QSignalSpy ended(&flow, &app::AppFlow::ended);
    flow.start();

    QTRY_VERIFY_WITH_TIMEOUT(onScreen(flow.splash()) || flow.briefing(), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(onScreen(flow.briefing()), kWaitMs);
    QVERIFY(!flow.splash());
    QVERIFY(flow.briefing()->windowFlags() & Qt::FramelessWindowHint);
    QTest::mouseClick(button(flow.briefing(), exam::designer::kTakeExamButton), Qt::LeftButton);

    QTRY_VERIFY_WITH_TIMEOUT(onScreen(flow.examination()), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!flow.briefing(), kWaitMs);
    app::ExamWindow *examination = flow.examination();
    clickMenu(examination, exam::Control::StartOver);
    QCOMPARE(examination->state().level, 1);

    // 確認 opens the game's own message box; it is answered once it is on
    // screen, with its OK button.
    QString boxText;
    bool boxShown = false;
    QTimer answer;
    answer.setInterval(50);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !onScreen(box))
            return;
        boxShown = true;
        boxText = box->text();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    answer.start();
    QTest::mouseClick(button(examination, exam::Control::Confirm), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(boxShown, kWaitMs);
    answer.stop();
    QCOMPARE(boxText, QString::fromUtf8(exam::sourceText(exam::TextId::Level1Starts)));

    // Level 1 runs: ball 1 is out and moving.
    QVERIFY(examination->state().timers[exam::TimerId::Ball1].enabled);
    QVERIFY(examination->state().ball1.visible);
    QTRY_VERIFY_WITH_TIMEOUT(examination->state().ball1.left > 0, kWaitMs);

    clickMenu(examination, exam::Control::Quit);
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kWaitMs);
    QCOMPARE(flow.windows().loadedCount(), 0);
}

// A session that names an X display which is not there: the game tries
// X11 first, as it prefers it, and comes up on Wayland instead of failing.
void WaylandSession::gameFallsBackToWaylandWhenX11CannotStart()
{
    int number = 90;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
           || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
        ++number;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(number));
    // The game ends itself once its splash is painted.
    environment.insert(QStringLiteral("POMURU_BENCH_EXIT_AFTER_SPLASH"), QStringLiteral("1"));
    QProcess game;
    game.setProcessEnvironment(environment);
    game.start(QStringLiteral(POMURU_BIN), {});
    QVERIFY(game.waitForStarted());
    QVERIFY2(game.waitForFinished(kWaitMs), "the splash was never painted");
    const QString said = QString::fromUtf8(game.readAllStandardError());
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QVERIFY2(game.exitCode() == 0, qPrintable(said));
    QVERIFY(game.readAllStandardOutput().startsWith("first-paint "));
    QVERIFY2(said.contains(QLatin1String("xcb")), qPrintable(said)); // X11 was tried first
}

int main(int argc, char **argv)
{
    // As the game starts: its own choice of platform first.
    app::platform::choosePlatform(argc, argv);
    QApplication application(argc, argv);
    WaylandSession test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wayland_session.moc"
