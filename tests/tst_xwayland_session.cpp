// The real game in a Wayland session that also offers X11 (weston with
// XWayland, started by display_session.sh), with no platform chosen by the
// player: it runs on X11, so its windows are X11 windows at their design
// places. (Weston's own window manager rewrites the windows' states, so the
// taskbar hint is checked under openbox, in tst_program_end.)

#include "tests/x11_player.h"

#include <QProcess>
#include <QTest>

using apptest::X11Player;

class XWaylandSession : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowsAreX11WindowsAtTheirDesignPlaces();

private:
    apptest::GamePlaces places;
};

void XWaylandSession::initTestCase()
{
    if (const QString missing = X11Player::missing(); !missing.isEmpty())
        QSKIP(qPrintable(QStringLiteral("needs ") + missing));
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        QSKIP("needs a Wayland compositor with XWayland (run through display_session.sh xwayland)");
    apptest::setUpApplication();
    places = apptest::GamePlaces::measure();
}

namespace {

// The client area of a window in pixels, from its design place in twips.
QRect designPlace(int left, int top, QSize size)
{
    return QRect(QPoint(left, top) / 15, size);
}

} // namespace

void XWaylandSession::windowsAreX11WindowsAtTheirDesignPlaces()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM")); // the player chose nothing
    QProcess game;
    game.setProcessEnvironment(environment);
    game.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    game.start(QStringLiteral(POMURU_BIN), {});
    QVERIFY(game.waitForStarted());

    // Found through the X server, so they are X11 windows. The splash may be
    // gone before it is seen on a slow machine; the briefing waits.
    const QString briefing = X11Player::waitForWindow(apptest::captionPattern(exam::designer::kBriefingCaption));
    QVERIFY2(!briefing.isEmpty(), "no briefing window on the X display");
    // The window manager frames a window after it is mapped, and moves the
    // frame to the window's place after that.
    QTRY_COMPARE_WITH_TIMEOUT(X11Player::geometry(briefing).value_or(QRect()),
                              designPlace(2490, 1890, places.briefingSize), apptest::kX11WaitMs);
    QCOMPARE(game.state(), QProcess::Running);

    // Weston's headless back-end has no seat, and XWayland has no input to
    // fake without one: the game is ended from outside.
    game.terminate();
    QVERIFY(game.waitForFinished(apptest::kX11WaitMs));
}

QTEST_MAIN(XWaylandSession)
#include "tst_xwayland_session.moc"
