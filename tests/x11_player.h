#pragma once
// A player at an X display (the one in DISPLAY, started for the test by
// display_session.sh): finds the game's windows by title, reads where they
// are, clicks and types with xdotool. Where to click inside a window is
// measured on the game's own window classes, laid out here with the same
// fonts and style, so the clicks follow the windows wherever fonts or the
// window manager's theme move things.

#include "app/windows/briefing_window.h"
#include "app/windows/exam_window.h"
#include "tests/app_test_support.h"

#include <QElapsedTimer>
#include <QMenuBar>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTest>

#include <array>
#include <optional>

namespace apptest {

// The title xdotool finds a frameless window by: its designed caption.
inline QString captionPattern(std::string_view caption)
{
    return QLatin1Char('^') + app::designerObjectName(caption) + QLatin1Char('$');
}

#ifdef POMURU_BIN
// The real game: the one built here, or another named by POMURU_TEST_GAME
// (an earlier build, to see what it did).
inline QString gameProgram()
{
    const QString other = qEnvironmentVariable("POMURU_TEST_GAME");
    return other.isEmpty() ? QStringLiteral(POMURU_BIN) : other;
}
#endif

// Servers starting on a machine busy with other builds take their time.
constexpr int kX11WaitMs = 60000;

// Places inside the game's windows, relative to a window's client area
// (the examination window's menu bar included).
struct GamePlaces {
    QPoint examinationButton; // 試験を行う on the briefing window
    QPoint startOver;         // はじめから on the menu bar
    QPoint quit;              // 終わりにする on the menu bar
    QSize briefingSize;
    QSize examinationSize;

    // Needs the application set up (setUpApplication).
    static GamePlaces measure()
    {
        GamePlaces places;
        {
            Owned<app::BriefingWindow> briefing;
            places.examinationButton = button(briefing.get(), exam::designer::kTakeExamButton)->geometry().center();
            places.briefingSize = briefing->size();
        }
        ExamWindow examination;
        QMenuBar *bar = examination.window->menuBar();
        places.startOver = bar->mapTo(examination.window, bar->actionGeometry(menuItem(examination.window, exam::Control::StartOver)).center());
        places.quit = bar->mapTo(examination.window, bar->actionGeometry(menuItem(examination.window, exam::Control::Quit)).center());
        places.examinationSize = examination.window->size();
        return places;
    }
};

class X11Player {
public:
    // Empty when all is there.
    static QString missing()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return QStringLiteral("an X display (run through display_session.sh)");
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            return QStringLiteral("xdotool");
        for (const char *tool : {"xprop", "xwininfo"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return QString::fromLatin1(tool);
        return {};
    }

    // The tool's output, or nothing when it fails.
    static QString run(const QString &tool, const QStringList &arguments)
    {
        QProcess process;
        process.start(tool, arguments);
        if (!process.waitForFinished(kX11WaitMs)) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return {};
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    static QString xdotool(const QStringList &arguments) { return run(QStringLiteral("xdotool"), arguments); }

    // The id of the last of `count` visible windows of that title, once
    // there are that many. A search may fail outright when a window goes
    // while it looks: try again.
    static QString waitForWindow(const QString &title, int count = 1)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kX11WaitMs) {
            const QStringList ids = xdotool({"search", "--onlyvisible", "--name", title})
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (ids.size() >= count)
                return ids.last();
            QTest::qWait(100);
        }
        return {};
    }

    // The window's client area on the screen. (xwininfo, as xdotool counts
    // the offset inside a window manager's frame twice.)
    static std::optional<QRect> geometry(const QString &id)
    {
        const QStringList lines = run(QStringLiteral("xwininfo"), {"-id", id}).split(QLatin1Char('\n'));
        const std::array<QLatin1String, 4> keys{QLatin1String("Absolute upper-left X:"),
                                                QLatin1String("Absolute upper-left Y:"), QLatin1String("Width:"),
                                                QLatin1String("Height:")};
        std::array<std::optional<int>, 4> values;
        for (const QString &line : lines)
            for (std::size_t i = 0; i < keys.size(); ++i)
                if (line.trimmed().startsWith(keys[i]))
                    values[i] = line.trimmed().mid(keys[i].size()).trimmed().toInt();
        for (const auto &value : values)
            if (!value)
                return std::nullopt;
        return QRect(*values[0], *values[1], *values[2], *values[3]);
    }

    // The frame the window manager put around the window: left, right, top, bottom.
    static std::optional<std::array<int, 4>> frameExtents(const QString &id)
    {
        const QString line = run(QStringLiteral("xprop"), {"-id", id, "-notype", "_NET_FRAME_EXTENTS"});
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            return std::nullopt;
        const QStringList parts = line.mid(equals + 1).split(QLatin1Char(','));
        if (parts.size() != 4)
            return std::nullopt;
        std::array<int, 4> extents{};
        for (std::size_t i = 0; i < extents.size(); ++i)
            extents[i] = parts[static_cast<qsizetype>(i)].trimmed().toInt();
        return extents;
    }

    // Whether the window asks to be left out of the taskbar, and the window
    // manager kept that.
    static bool skipsTaskbar(const QString &id)
    {
        return run(QStringLiteral("xprop"), {"-id", id, "-notype", "_NET_WM_STATE"})
            .contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR"));
    }

    // The windows the window manager manages, as it tells taskbars.
    static QList<quint32> clientList()
    {
        return windowList(run(QStringLiteral("xprop"), {"-root", "-notype", "_NET_CLIENT_LIST"}));
    }

    // The windows a taskbar lists: the window manager's client list, less
    // those that ask to be left out of the taskbar.
    static QList<quint32> taskbarEntries()
    {
        QList<quint32> entries;
        for (const quint32 id : clientList())
            if (!skipsTaskbar(QString::number(id)))
                entries.append(id);
        return entries;
    }

    // What the window manager lets the player do with the window, as it
    // tells taskbars (_NET_WM_ALLOWED_ACTIONS), e.g. "_NET_WM_ACTION_MINIMIZE".
    static QStringList allowedActions(const QString &id)
    {
        return atomList(run(QStringLiteral("xprop"), {"-id", id, "-notype", "_NET_WM_ALLOWED_ACTIONS"}));
    }

    // Whether the window manager has the window minimised (hidden, and
    // iconic as ICCCM says).
    static bool minimised(const QString &id)
    {
        return atomList(run(QStringLiteral("xprop"), {"-id", id, "-notype", "_NET_WM_STATE"}))
                   .contains(QLatin1String("_NET_WM_STATE_HIDDEN"))
               && run(QStringLiteral("xprop"), {"-id", id, "-notype", "WM_STATE"})
                      .contains(QLatin1String("Iconic"));
    }

    // The first key the tests send into an X session switches the server's
    // keyboard to the test device, which the window manager takes for a new
    // keyboard map: openbox lets go of its key bindings and takes them
    // again, and a key that comes meanwhile (Alt+F4) goes to the window as
    // a plain key. One key that nothing acts on, and a moment for that to
    // settle, before any that must reach the window manager.
    static void settleKeyboard()
    {
        xdotool({"key", "shift"});
        QTest::qWait(1000);
    }

    // The values of an xprop line "NAME = A, B, C".
    static QStringList atomList(const QString &line)
    {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            return {};
        QStringList values = line.mid(equals + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (QString &value : values)
            value = value.trimmed();
        return values;
    }

    // The windows of an xprop line "NAME: window id # 0x1, 0x2".
    static QList<quint32> windowList(const QString &line)
    {
        QList<quint32> ids;
        const qsizetype hash = line.indexOf(QLatin1Char('#'));
        if (hash < 0)
            return ids;
        for (const QString &part : line.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const quint32 id = part.trimmed().toUInt(&ok, 0);
            if (ok)
                ids.append(id);
        }
        return ids;
    }

    static void click(const QString &id, QPoint place)
    {
        xdotool({"mousemove", "--window", id, QString::number(place.x()), QString::number(place.y()), "click", "1"});
    }
};

} // namespace apptest
