// A desktop's theme hands the game its palette and widget style, dark ones
// included (Qt 6.8 on GTK desktops does). Every window of the game looks as
// designed all the same: the same colours, the same buttons, pixel for pixel.

#include "app/windows/briefing_window.h"
#include "app/windows/exam_window.h"
#include "app/windows/graduation_window.h"
#include "app/windows/splash_window.h"
#include "tests/app_test_support.h"

#include <QDir>
#include <QStyle>
#include <QStyleFactory>

#include <map>

namespace {

enum class Window { Splash, Briefing, Examination, Graduation };

// The window as the player would see it, drawn off screen.
QImage render(Window kind)
{
    const auto draw = [](QWidget *window) {
        window->ensurePolished();
        return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    switch (kind) {
    case Window::Splash:
        return draw(apptest::Owned<app::SplashWindow>(std::chrono::microseconds(0)).get());
    case Window::Briefing:
        return draw(apptest::Owned<app::BriefingWindow>().get());
    case Window::Examination:
        return draw(apptest::ExamWindow().window);
    case Window::Graduation:
        return draw(apptest::Owned<app::GraduationWindow>().get());
    }
    return {};
}

QPalette desktopPalette(const QColor &window, const QColor &text, const QColor &base, const QColor &highlight)
{
    QPalette palette(text, window, window.lighter(130), window.darker(130), window.darker(115), text,
                     text, base, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, text.darker(160));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, text.darker(160));
    return palette;
}

// Dark themes as GTK and Plasma desktops hand them over, and a light one
// with greys of its own.
QPalette darkDesktop()
{
    return desktopPalette(QColor(49, 54, 59), QColor(239, 240, 241), QColor(35, 38, 41), QColor(61, 174, 233));
}

QPalette blackDesktop()
{
    return desktopPalette(QColor(36, 36, 36), QColor(255, 255, 255), QColor(30, 30, 30), QColor(53, 132, 228));
}

QPalette lightDesktop()
{
    return desktopPalette(QColor(246, 245, 244), QColor(46, 52, 54), QColor(255, 255, 255), QColor(53, 132, 228));
}

} // namespace

Q_DECLARE_METATYPE(Window)

class DesktopTheme : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowLooksAsDesignedUnderAnyTheme_data();
    void windowLooksAsDesignedUnderAnyTheme();
    void textsStayDarkOnTheGreyFaces_data();
    void textsStayDarkOnTheGreyFaces();

private:
    void takeDesktopTheme(const QString &style, const QPalette &palette);

    std::map<Window, QImage> designed;
};

void DesktopTheme::initTestCase()
{
    apptest::setUpApplication();
    for (Window kind : {Window::Splash, Window::Briefing, Window::Examination, Window::Graduation})
        designed[kind] = render(kind);
}

// What a desktop's platform theme does before the game's set-up runs.
void DesktopTheme::takeDesktopTheme(const QString &style, const QPalette &palette)
{
    QApplication::setStyle(QStyleFactory::create(style));
    QApplication::setPalette(palette);
    // The desktop's colours have taken hold, so the set-up has work to do.
    QCOMPARE(QApplication::palette().color(QPalette::WindowText), palette.color(QPalette::WindowText));
    QCOMPARE(QApplication::style()->name(), style.toLower());
    apptest::setUpApplication();
}

void DesktopTheme::windowLooksAsDesignedUnderAnyTheme_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QPalette>("desktop");
    namespace designer = exam::designer;
    const std::array<std::pair<std::string_view, Window>, 4> windows{{{designer::kSplashWindow, Window::Splash},
                                                                      {designer::kBriefingWindow, Window::Briefing},
                                                                      {designer::kExamWindow, Window::Examination},
                                                                      {designer::kGraduationWindow, Window::Graduation}}};
    for (const auto &[name, kind] : windows) {
        QTest::addRow("%s, dark, Windows style", name.data()) << kind << "Windows" << darkDesktop();
        QTest::addRow("%s, black, Fusion", name.data()) << kind << "Fusion" << blackDesktop();
        QTest::addRow("%s, light greys, Windows style", name.data()) << kind << "Windows" << lightDesktop();
    }
}

void DesktopTheme::windowLooksAsDesignedUnderAnyTheme()
{
    QFETCH(Window, window);
    QFETCH(QString, style);
    QFETCH(QPalette, desktop);
    takeDesktopTheme(style, desktop);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
    const QImage seen = render(window);
    const QImage &expected = designed.at(window);
    QCOMPARE(seen.size(), expected.size());
    if (seen != expected) {
        const QString base = QDir::temp().filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
        seen.save(base + QStringLiteral("-seen.png"));
        expected.save(base + QStringLiteral("-designed.png"));
        QFAIL(qPrintable(QStringLiteral("the window looks different; see %1-*.png").arg(base)));
    }
}

void DesktopTheme::textsStayDarkOnTheGreyFaces_data()
{
    QTest::addColumn<QPalette>("desktop");
    QTest::newRow("dark") << darkDesktop();
    QTest::newRow("black") << blackDesktop();
}

// The colours the windows are drawn with: black texts on the button face,
// black on white boxes, whatever the desktop's.
void DesktopTheme::textsStayDarkOnTheGreyFaces()
{
    QFETCH(QPalette, desktop);
    takeDesktopTheme(QStringLiteral("Windows"), desktop);
    apptest::Owned<app::GraduationWindow> graduation;
    const QPalette palette = graduation->palette();
    const QColor buttonFace(192, 192, 192);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        QCOMPARE(palette.color(group, QPalette::Window), buttonFace);
        QCOMPARE(palette.color(group, QPalette::Button), buttonFace);
        QCOMPARE(palette.color(group, QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(palette.color(group, QPalette::ButtonText), QColor(Qt::black));
        QCOMPARE(palette.color(group, QPalette::Text), QColor(Qt::black));
        QCOMPARE(palette.color(group, QPalette::Base), QColor(Qt::white));
    }
    // The bevels of the buttons and frames come from the grey, not the desktop.
    for (const auto role : {QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow})
        QVERIFY2(palette.color(role) != desktop.color(role), qPrintable(QString::number(role)));
}

QTEST_MAIN(DesktopTheme)
#include "tst_desktop_theme.moc"
