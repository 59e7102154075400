// Each of the game's windows where it is designed on a real X display with
// a window manager (display_session.sh x11-wm, under each desktop's window
// manager in the full run), as that window manager shows it: its client
// area at its design place; the splash, briefing and graduation windows
// without a frame and without a taskbar entry; the examination window in
// its fixed dialog frame (a title bar, no resizing, no maximising) and in the
// taskbar, where the player finds it again once it is minimised.

#include "app/windows/graduation_window.h"
#include "app/windows/splash_window.h"
#include "tests/x11_player.h"

#include <QMenuBar>

#include <chrono>
#include <memory>

using apptest::X11Player;

namespace {

// The design's places are in twips, 15 to a pixel at scale 1.
QPoint fromTwips(int left, int top)
{
    return QPoint(left, top) / 15;
}

} // namespace

class WindowPlaces : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowAtItsPlace_data();
    void windowAtItsPlace();
};

void WindowPlaces::initTestCase()
{
    if (const QString missing = X11Player::missing(); !missing.isEmpty())
        QSKIP(qPrintable(QStringLiteral("needs ") + missing));
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs Qt on X11 (QT_QPA_PLATFORM=xcb)");
    apptest::setUpApplication();
}

void WindowPlaces::windowAtItsPlace_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QPoint>("place"); // of the client area; below the menu bar for the examination
    QTest::addColumn<bool>("framed");
    QTest::newRow("splash") << "splash" << fromTwips(3075, 3705) << false;
    QTest::newRow("briefing") << "briefing" << fromTwips(2490, 1890) << false;
    QTest::newRow("examination") << "examination" << fromTwips(1920, 1515) << true;
    QTest::newRow("graduation") << "graduation" << fromTwips(3510, 2970) << false;
}

void WindowPlaces::windowAtItsPlace()
{
    QFETCH(QString, window);
    QFETCH(QPoint, place);
    QFETCH(bool, framed);

    std::unique_ptr<apptest::ExamWindow> examination;
    std::unique_ptr<apptest::Owned<app::SplashWindow>> splash;
    std::unique_ptr<apptest::Owned<app::BriefingWindow>> briefing;
    std::unique_ptr<apptest::Owned<app::GraduationWindow>> graduation;
    QWidget *shown = nullptr;
    int aboveTheArea = 0; // the menu bar, inside the X window
    if (window == QLatin1String("examination")) {
        examination = std::make_unique<apptest::ExamWindow>();
        shown = examination->window;
        aboveTheArea = examination->window->menuBar()->height();
    } else if (window == QLatin1String("splash")) {
        splash = std::make_unique<apptest::Owned<app::SplashWindow>>(std::chrono::minutes(1));
        shown = splash->get();
    } else if (window == QLatin1String("briefing")) {
        briefing = std::make_unique<apptest::Owned<app::BriefingWindow>>();
        shown = briefing->get();
    } else {
        graduation = std::make_unique<apptest::Owned<app::GraduationWindow>>();
        shown = graduation->get();
    }
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown, apptest::kX11WaitMs));
    const QString id = QString::number(shown->winId());

    // The window manager frames a window after it is mapped, and moves the
    // frame to the window's place after that.
    const QRect designed(place - QPoint(0, aboveTheArea), shown->size());
    QTRY_COMPARE_WITH_TIMEOUT(X11Player::geometry(id).value_or(QRect()), designed, apptest::kX11WaitMs);

    const auto frame = X11Player::frameExtents(id);
    const int titleBar = frame ? (*frame)[2] : 0;
    const QStringList allowed = X11Player::allowedActions(id);
    const std::array<int, 4> extents = frame.value_or(std::array<int, 4>{});
    qInfo() << window << "frame (left, right, top, bottom)" << extents[0] << extents[1] << extents[2] << extents[3]
            << "allowed" << allowed.join(QLatin1Char(' '));
    const auto managed = static_cast<quint32>(shown->winId());
    QTRY_VERIFY_WITH_TIMEOUT(X11Player::clientList().contains(managed), apptest::kX11WaitMs);
    const bool listed = X11Player::taskbarEntries().contains(managed);
    if (framed) {
        QVERIFY2(titleBar > 0, "no title bar drawn around the window");
        for (const char *action : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
            QVERIFY2(!allowed.contains(QLatin1String(action)), action);
        QVERIFY2(listed, "not in the taskbar");
    } else {
        QVERIFY2(extents == (std::array<int, 4>{}), "a frame around a frameless window");
        QVERIFY2(!listed, "in the taskbar");
    }
}

QTEST_MAIN(WindowPlaces)
#include "tst_window_places.moc"
