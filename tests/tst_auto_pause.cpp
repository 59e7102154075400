// The examination window pauses by itself on a real X display with a window
// manager (Xvfb and openbox, started by display_session.sh) when the player
// leaves it during play: another window is activated, or the window is
// minimised. The rules stop at once, the paused playfield is on the screen
// without the balls, activating the window again leaves it paused, and P
// goes on with every timer's remaining time as it was. Minimised by the
// window manager, the window is found again in the taskbar's list and
// activated from there as a taskbar does, still paused.

#include "app/debug_start.h"
#include "app/widgets/picture_box.h"
#include "app/windows/exam_painting.h"
#include "tests/app_test_support.h"
#include "tests/x11_player.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>

namespace {

using Remaining = std::array<std::optional<std::int64_t>, exam::kTimers.size()>;

Remaining remaining(const app::ExamWindow &window)
{
    Remaining left;
    for (const exam::TimerId id : exam::kTimers)
        left[static_cast<std::size_t>(id)] = window.timers().remainingUs(id, window.tickSource().nowUs());
    return left;
}

// The window's playfield as the X server shows it.
QImage shownPlayfield(app::ExamWindow &window)
{
    QWidget *field = window.findChild<app::PictureBox *>(app::designerObjectName(exam::designer::kPlayfield))->inside();
    const QPoint at = field->mapToGlobal(QPoint(0, 0));
    return window.screen()->grabWindow(0, at.x(), at.y(), field->width(), field->height()).toImage();
}

int blackIn(const QImage &image, const QRect &area)
{
    int black = 0;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
            black += image.pixelColor(x, y) == QColor(Qt::black);
    return black;
}

} // namespace

class AutoPause : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void leavingTheWindowPausesIt_data();
    void leavingTheWindowPausesIt();
};

void AutoPause::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display (run through display_session.sh)");
    apptest::setUpApplication();
}

void AutoPause::leavingTheWindowPausesIt_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("another window activated") << "other window";
    QTest::newRow("minimised") << "minimise";
    QTest::newRow("minimised by the desktop, back from the taskbar") << "taskbar";
    QTest::newRow("another window activated while a box is open") << "box";
}

void AutoPause::leavingTheWindowPausesIt()
{
    QFETCH(QString, way);
    // Level 3 in play, on the real clock: ball 1 and the ceiling's timer run.
    exam::ExamState level3;
    app::DebugStart{3, 0}.apply(level3);
    apptest::AnsweringPresenter messages;
    apptest::CueLog cues;
    apptest::Owned<app::ExamWindow> window(app::ExamWindow::Services{cues.opener(), messages, app::EffectDurations::instant()},
                                      level3);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get(), 60000));
    int ticks = 0;
    QElapsedTimer sincePause;
    connect(window.get(), &app::ExamWindow::timerTicked, this, [&ticks] { ++ticks; });
    connect(window.get(), &app::ExamWindow::pausedChanged, this, [&sincePause](bool paused) {
        if (paused)
            sincePause.start();
    });
    QLabel other(QStringLiteral("another program"));
    other.setGeometry(700, 600, 200, 100); // clear of the examination window
    QElapsedTimer left;
    if (way == QLatin1String("box")) {
        // The player goes while the level's announcement is up; the level
        // starts when the box is answered, and pauses then.
        messages.whileOpen = [&](const QString &) {
            other.show();
            left.start();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other, 60000));
        };
    }
    apptest::button(window.get(), exam::Control::Confirm)->click();
    QVERIFY(window->state().timers[exam::TimerId::Ball1].enabled && window->state().timers[exam::TimerId::Ceiling].enabled);
    if (way == QLatin1String("box"))
        QVERIFY(window->paused()); // as the handler ended, before a tick
    else
        QTest::qWait(150);


    // The player leaves.
    if (way == QLatin1String("other window")) {
        other.show();
        left.start();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other, 60000));
    } else if (way == QLatin1String("minimise")) {
        left.start();
        window->showMinimized();
    } else if (way == QLatin1String("taskbar")) {
        // What a desktop's minimise does: the ICCCM request to go iconic.
        // The window has no minimise box; a window manager that says it
        // offers no minimise for it may still honour the request (Xfwm), or
        // refuse it (Mutter): then the window cannot be lost, and plays on.
        const QString id = QString::number(window->winId());
        const bool offered = apptest::X11Player::allowedActions(id).contains(QLatin1String("_NET_WM_ACTION_MINIMIZE"));
        left.start();
        apptest::X11Player::xdotool({"windowminimize", id});
        const bool minimised = QTest::qWaitFor([&id] { return apptest::X11Player::minimised(id); },
                                               offered ? apptest::kX11WaitMs : 5000);
        QVERIFY2(minimised || !offered, "the window manager offers a minimise and does not minimise");
        if (!minimised) {
            QVERIFY(!window->paused());
            QVERIFY(window->isActiveWindow());
            QVERIFY(apptest::X11Player::taskbarEntries().contains(static_cast<quint32>(window->winId())));
            qInfo() << "the window manager refuses to minimise the window, which offers no minimise";
            return;
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(window->paused(), 5000);
    const qint64 pausedAfterMs = left.elapsed() - sincePause.elapsed();
    const int ticksWhenPaused = ticks;
    const exam::ExamState atPause = window->state();
    const Remaining leftAtPause = remaining(*window.get());
    qInfo() << "paused" << pausedAfterMs << "ms after the player left";
    if (way != QLatin1String("box"))
        QVERIFY2(pausedAfterMs <= 100, qPrintable(QStringLiteral("paused %1 ms after leaving").arg(pausedAfterMs)));

    // Nothing of the rules for 3 s.
    QTest::qWait(3000);
    QCOMPARE(ticks, ticksWhenPaused);
    QCOMPARE(window->state(), atPause);

    // Back: activated again, and still paused, showing the pause.
    if (way == QLatin1String("taskbar")) {
        // Found in the taskbar's list, and activated as a taskbar does
        // (_NET_ACTIVE_WINDOW from a pager).
        QVERIFY2(apptest::X11Player::taskbarEntries().contains(static_cast<quint32>(window->winId())),
                 "the minimised window is not in the taskbar");
        apptest::X11Player::xdotool({"windowactivate", QString::number(window->winId())});
        QTRY_VERIFY_WITH_TIMEOUT(!apptest::X11Player::minimised(QString::number(window->winId())), 60000);
    } else {
        if (way == QLatin1String("minimise"))
            window->showNormal();
        window->raise();
        window->activateWindow();
    }
    QVERIFY(QTest::qWaitForWindowActive(window.get(), 60000));
    QTest::qWait(300);
    QVERIFY(window->paused());
    QCOMPARE(ticks, ticksWhenPaused);
    const QImage paused = shownPlayfield(*window.get());
    QCOMPARE(blackIn(paused, app::imageRect(atPause.ball1)), 0); // no ball to plan with
    int white = 0;
    for (int y = paused.height() * 2 / 5; y < paused.height() * 3 / 5; ++y)
        for (int x = 0; x < paused.width(); ++x)
            white += paused.pixelColor(x, y) == QColor(Qt::white);
    QVERIFY2(white > 100, "the line that says how to go on");

    // P goes on, from where every timer was.
    QTest::keyClick(window.get(), Qt::Key_P);
    QVERIFY(!window->paused());
    const Remaining leftAfter = remaining(*window.get());
    for (std::size_t i = 0; i < leftAtPause.size(); ++i) {
        QCOMPARE(leftAfter[i].has_value(), leftAtPause[i].has_value());
        if (leftAtPause[i])
            QVERIFY2(std::abs(*leftAfter[i] - *leftAtPause[i]) <= 15625,
                     qPrintable(QStringLiteral("Timer%1: %2 us left, %3 before")
                                    .arg(i + 1)
                                    .arg(*leftAfter[i])
                                    .arg(*leftAtPause[i])));
    }
    QTRY_VERIFY_WITH_TIMEOUT(ticks > ticksWhenPaused + 3, 2000);
    QVERIFY(window->state().ball1 != atPause.ball1); // the ball moves on
}

QTEST_MAIN(AutoPause)
#include "tst_auto_pause.moc"
