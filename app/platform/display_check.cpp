/*
 * Finds out, before Qt starts, whether one of the platforms it would try can reach a display.
 * displayProblem() walks the platform list in order and returns nothing at the first one that
 * needs no display or whose display is found. Each failure goes into one of two lists, displays
 * not named and displays named but not reached, and the second decides the message when it has
 * entries. An X connection opened for the test is closed again at once.
 */
#include "app/platform/display_check.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTranslator>
#include <QtGlobal>

#ifdef POMURU_HAVE_X11
#include <xcb/xcb.h>
#endif

namespace app::platform {

namespace {

enum class Needs { X11Display, WaylandDisplay, NoDisplay };

// "xcb", "wayland-egl", "offscreen:fontengine=freetype", ...
Needs needsOf(const QString &platform)
{
    // Cuts off the plugin's options, so that a name followed by a colon and options still compares
    // equal to "xcb".
    const QString name = platform.section(QLatin1Char(':'), 0, 0).trimmed();
    if (name == QLatin1String("xcb"))
        return Needs::X11Display;
    if (name.startsWith(QLatin1String("wayland")))
        return Needs::WaylandDisplay;
    // A name not known here counts as needing no display, so the check does not hold back a
    // platform it cannot judge.
    return Needs::NoDisplay;
}

// The X display named, or an empty name.
QString x11DisplayName(const QString &displayOption)
{
    return displayOption.isEmpty() ? qEnvironmentVariable("DISPLAY") : displayOption;
}

bool x11DisplayOpens(const QString &name)
{
#ifdef POMURU_HAVE_X11
    // On failure xcb_connect() returns a connection in an error state, not null, and that one has
    // to be disconnected as well.
    xcb_connection_t *connection = xcb_connect(name.toLocal8Bit().constData(), nullptr);
    const bool opens = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opens;
#else
    (void)name;
    return true; // Qt says so where it cannot
#endif
}

// The compositor's socket named, or the default one a Wayland client looks
// for without a name; empty where there is no runtime directory either.
QString waylandSocket(QString &name)
{
    name = qEnvironmentVariable("WAYLAND_DISPLAY");
    const bool named = !name.isEmpty();
    if (!named)
        name = QStringLiteral("wayland-0");
    // An absolute path is used as it stands; a bare name is joined to the runtime directory, so
    // wayland-0 under /run/user/1000 gives /run/user/1000/wayland-0.
    if (QDir::isAbsolutePath(name))
        return name;
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtimeDir.isEmpty())
        return named ? name : QString();
    return runtimeDir + QLatin1Char('/') + name;
}

QString translated(const QTranslator *english, const char *source)
{
    // An empty result means the translator has no such text; the Japanese source then stands in,
    // as it does without a translator.
    const QString text = english ? english->translate("app::platform::DisplayCheck", source) : QString();
    return text.isEmpty() ? QString::fromUtf8(source) : text;
}

} // namespace

std::optional<DisplayProblem> displayProblem(const QString &platformOption, const QString &displayOption,
                                             const QTranslator *english)
{
    // Qt tries them in turn and takes the first that starts.
    const QString chosen = platformOption.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : platformOption;
    QStringList platforms = chosen.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (platforms.isEmpty())
        platforms = {QStringLiteral("xcb"), QStringLiteral("wayland")}; // Qt's choice on a desktop
    QStringList toSet;
    QStringList unopened;
    for (const QString &platform : platforms) {
        switch (needsOf(platform)) {
        case Needs::NoDisplay:
            return std::nullopt;
        case Needs::X11Display:
            if (const QString name = x11DisplayName(displayOption); name.isEmpty())
                toSet << QStringLiteral("DISPLAY (X11)");
            else if (x11DisplayOpens(name))
                return std::nullopt;
            else
                unopened << QStringLiteral("%1 (X11)").arg(name);
            break;
        case Needs::WaylandDisplay: {
            QString name;
            const QString socket = waylandSocket(name);
            const bool named = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
            // The default socket counts too: an unset WAYLAND_DISPLAY is a problem only if
            // wayland-0 is not found.
            if (!socket.isEmpty() && QFileInfo::exists(socket))
                return std::nullopt;
            if (named)
                unopened << QStringLiteral("%1 (Wayland)").arg(name);
            else
                toSet << QStringLiteral("WAYLAND_DISPLAY (Wayland)");
            break;
        }
        }
    }
    // A list such as "wayland;wayland-egl" meets the same display twice.
    toSet.removeDuplicates();
    unopened.removeDuplicates();
    // With DISPLAY=:5 refusing and Wayland neither named nor found, unopened holds ":5 (X11)" and
    // toSet the Wayland entry; only the first is reported.
    if (!unopened.isEmpty())
        return DisplayProblem{DisplayProblem::Kind::CannotOpen,
                              translated(english, QT_TRANSLATE_NOOP("app::platform::DisplayCheck",
                                                                    "ディスプレイ %1 を開けません"))
                                  .arg(unopened.join(QStringLiteral(", ")))};
    return DisplayProblem{DisplayProblem::Kind::NoneNamed,
                          translated(english, QT_TRANSLATE_NOOP("app::platform::DisplayCheck",
                                                                "ゲームを表示するディスプレイがありません：%1 を設定してください"))
                              .arg(toSet.join(translated(english, QT_TRANSLATE_NOOP("app::platform::DisplayCheck",
                                                                                   " または "))))};
}

} // namespace app::platform
