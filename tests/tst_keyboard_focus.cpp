// The keyboard is never lost: whichever of the game's windows the
// examination window opens (the help, the settings, the records, About, a
// message box), once it is closed, by Escape, by its button or by its close
// box, the examination window is the active one again and the next key acts
// there.
//
// Run on a display of its own (display_session.sh), once per kind of
// desktop: Xvfb with openbox, bare Xvfb, weston with XWayland, weston on
// Wayland itself (weston with a seat: a keyboard to give). On an X server
// of its own the keys are real (xdotool, sent to whatever window has the X
// focus) and so is the click on the button; the pointer is moved off the
// game before the checking key, so that no window gets the key for being
// under it. On Wayland there is no tool to type with, and XWayland loses
// XTEST's input: the desktop must have given the keyboard back (the
// application's focus window follows the desktop's word alone), and the key
// is delivered to that window.

#include "app/app_flow.h"
#include "tests/app_test_support.h"
#include "tests/x11_player.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QLibraryInfo>
#include <QVersionNumber>
#include <QWindow>

using apptest::X11Player;

namespace {

constexpr int kWaitMs = 60000;
// How long the examination window has to become active again after a close.
constexpr int kBackWithinMs = 10000;

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool underXWayland()
{
    return onX11() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Real input through the X server's XTEST (xdotool). XWayland takes it
// from no seat of the compositor's, and loses it: there the game's events
// are delivered as on Wayland.
bool realXInput()
{
    return onX11() && !underXWayland();
}

bool onScreen(QWidget *window)
{
    return window && window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
}

// The window has the keyboard, as the desktop tells the game; with real
// keys also as the X server has it, where the keys go (Mutter moves the
// X focus a moment after the game is told).
bool hasKeyboard(QWidget *window)
{
    if (!onX11())
        return QGuiApplication::focusWindow() == window->windowHandle();
    if (!window->isActiveWindow())
        return false;
    return !realXInput() || X11Player::xdotool({"getwindowfocus"}) == QString::number(window->winId());
}

// Qt 6.4.2's Wayland platform (Debian 12) may free a window's frame
// callback twice, and abort, when the window hides just as the compositor
// answers the frame it last drew (fixed in Qt 6.4.3). A player never closes
// a window within a frame of its drawing; the test waits as long, so that a
// run finds the game's faults, not that one.
void letTheFrameBeAnswered()
{
    if (!onX11() && QLibraryInfo::version() < QVersionNumber(6, 4, 3))
        QTest::qWait(100);
}

// A key as the player types it: on X to the window with the X focus, on
// Wayland to the window the compositor gave the keyboard.
void type(Qt::Key key, const char *x11Name)
{
    if (realXInput()) {
        X11Player::xdotool({"key", QString::fromLatin1(x11Name)});
        return;
    }
    QWindow *focus = QGuiApplication::focusWindow();
    QVERIFY(focus);
    QTest::keyClick(focus, key);
}

// A click of the left button on `button` where it is on the screen.
void clickOn(QAbstractButton *button)
{
    if (realXInput()) {
        // Where the window manager has the window by now, which Qt may
        // learn only after the window has the keyboard (KWin places a
        // window again once it is shown).
        QWidget *window = button->window();
        QTRY_COMPARE_WITH_TIMEOUT(X11Player::geometry(QString::number(window->winId())).value_or(QRect()),
                                  window->geometry(), kWaitMs);
        const QPoint at = button->mapToGlobal(button->rect().center());
        X11Player::xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
        return;
    }
    // Held for a moment, as a finger does: the press draws the button down.
    QTest::mousePress(button, Qt::LeftButton);
    letTheFrameBeAnswered();
    QTest::mouseRelease(button, Qt::LeftButton);
}

// The pointer off every window of the game, so that a key reaches a window
// only by the keyboard's focus.
void pointerAway()
{
    if (realXInput())
        X11Player::xdotool({"mousemove", "1020", "760"});
}

// The button that closes the window: 閉じる, or the box's OK.
QAbstractButton *closeButton(QDialog *dialog)
{
    if (auto *box = qobject_cast<QMessageBox *>(dialog))
        return box->button(QMessageBox::Ok);
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    return buttons ? buttons->button(QDialogButtonBox::Close) : nullptr;
}

} // namespace

class KeyboardFocus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void closedWindowGivesTheKeyboardBack_data();
    void closedWindowGivesTheKeyboardBack();
};

void KeyboardFocus::initTestCase()
{
    if (onX11()) {
        const QString missing = X11Player::missing();
        if (!missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("needs %1").arg(missing)));
    } else if (QGuiApplication::platformName() != QLatin1String("wayland")) {
        QSKIP("needs an X or a Wayland display (run through display_session.sh)");
    }
    apptest::setUpApplication();
}

void KeyboardFocus::closedWindowGivesTheKeyboardBack_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("closedBy");
    for (const char *window : {"help", "settings", "records", "about", "message box"})
        for (const char *closedBy : {"Escape", "button", "close box"})
            QTest::addRow("%s, %s", window, closedBy) << QString::fromLatin1(window) << QString::fromLatin1(closedBy);
}

void KeyboardFocus::closedWindowGivesTheKeyboardBack()
{
    QFETCH(QString, window);
    QFETCH(QString, closedBy);

    app::AppFlow::Setup setup;
    setup.effectDurations = app::EffectDurations::instant();
    app::AppFlow flow(std::move(setup));
    flow.start();
    QTRY_VERIFY_WITH_TIMEOUT(onScreen(flow.briefing()), kWaitMs);
    apptest::button(flow.briefing(), exam::designer::kTakeExamButton)->click();
    QTRY_VERIFY_WITH_TIMEOUT(flow.examination() && onScreen(flow.examination()), kWaitMs);
    app::ExamWindow *examination = flow.examination();
    QTRY_VERIFY2_WITH_TIMEOUT(hasKeyboard(examination), "the examination window never had the keyboard", kWaitMs);

    // The window opens from the examination window, as the player opens it.
    QPointer<QDialog> dialog; // a message box deletes itself once closed
    if (window == QLatin1String("message box")) {
        apptest::menuItem(examination, exam::Control::StartOver)->trigger();
        apptest::button(examination, exam::Control::Confirm)->click(); // the level's announcement
        dialog = examination->findChild<QMessageBox *>(QStringLiteral("message"));
    } else {
        const char *item = window == QLatin1String("help")       ? "helpKeys"
                           : window == QLatin1String("settings") ? "settings"
                           : window == QLatin1String("records")  ? "records"
                                                                 : "about";
        apptest::menuItem(examination, item)->trigger();
        dialog = qobject_cast<QDialog *>(window == QLatin1String("help")       ? flow.helpWindow()
                                         : window == QLatin1String("settings") ? flow.settingsWindow()
                                         : window == QLatin1String("records")  ? flow.recordsWindow()
                                                                               : flow.aboutWindow());
    }
    QVERIFY(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(onScreen(dialog), kWaitMs);
    QTRY_VERIFY2_WITH_TIMEOUT(hasKeyboard(dialog), "the window opened does not have the keyboard", kWaitMs);
    letTheFrameBeAnswered();

    if (closedBy == QLatin1String("Escape")) {
        type(Qt::Key_Escape, "Escape");
    } else if (closedBy == QLatin1String("button")) {
        QAbstractButton *button = closeButton(dialog);
        QVERIFY(button);
        clickOn(button);
    } else {
        dialog->windowHandle()->close(); // what the desktop's close box asks
    }
    QTRY_VERIFY_WITH_TIMEOUT(!dialog || !dialog->isVisible(), kWaitMs);
    pointerAway();

    // The examination window has the keyboard again, by the desktop's word.
    QTRY_VERIFY2_WITH_TIMEOUT(hasKeyboard(examination), "the examination window does not have the keyboard",
                              kBackWithinMs);

    // And a key acts there: P pauses the level the box announced; outside
    // play P does nothing, and F1 opens the help.
    const bool message = window == QLatin1String("message box");
    if (message) {
        QVERIFY(!examination->paused());
        QVERIFY(examination->state().timers[exam::TimerId::Ball1].enabled);
        type(Qt::Key_P, "p");
    } else {
        QVERIFY(!flow.helpWindow() || !flow.helpWindow()->isVisible());
        type(Qt::Key_F1, "F1");
    }
    QTRY_VERIFY_WITH_TIMEOUT(message ? examination->paused() : flow.helpWindow() && onScreen(flow.helpWindow()),
                             kBackWithinMs);
    letTheFrameBeAnswered(); // before the game's windows close with the flow
}

QTEST_MAIN(KeyboardFocus)
#include "tst_keyboard_focus.moc"
