/*
 * Finds out, before Qt starts, whether any of the platforms Qt would try has a display named for
 * it. The platform list comes from the option, else the environment, else a default pair; the
 * first entry that can do ends the search with no complaint. Otherwise the variables that would
 * have helped are collected into one message. No connection is attempted, so a display that is
 * named but dead still passes.
 */
#include "app/platform/display_check.h"

#include <QFileInfo>
#include <QStringList>
#include <QtGlobal>

namespace app::platform {

namespace {

enum class Needs { X11Display, WaylandDisplay, NoDisplay };

// "xcb", "wayland-egl", "offscreen:fontengine=freetype", ...
Needs needsOf(const QString &platform)
{
    // Drops the platform's parameters: "offscreen:fontengine=freetype" becomes "offscreen", which
    // needs no display.
    const QString name = platform.section(QLatin1Char(':'), 0, 0).trimmed();
    if (name == QLatin1String("xcb"))
        return Needs::X11Display;
    if (name.startsWith(QLatin1String("wayland")))
        return Needs::WaylandDisplay;
    return Needs::NoDisplay;
}

bool x11DisplayNamed(const QString &displayOption)
{
    // A -display option is enough by itself, whatever DISPLAY holds.
    return !displayOption.isEmpty() || !qEnvironmentVariableIsEmpty("DISPLAY");
}

bool waylandDisplayNamed()
{
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    // Without it a Wayland client looks for the compositor's default socket.
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/wayland-0"));
}

} // namespace

std::optional<QString> missingDisplay(const QString &platformOption, const QString &displayOption)
{
    // Qt tries them in turn and takes the first that starts.
    const QString chosen = platformOption.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : platformOption;
    // Empty parts are skipped, so a value of just ";" counts as no choice and gets the default
    // below.
    QStringList platforms = chosen.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (platforms.isEmpty())
        platforms = {QStringLiteral("xcb"), QStringLiteral("wayland")}; // Qt's choice on a desktop
    QStringList toSet;
    for (const QString &platform : platforms) {
        switch (needsOf(platform)) {
        case Needs::NoDisplay:
            // One such entry settles it, even after a failed one: "xcb;offscreen" passes without
            // DISPLAY.
            return std::nullopt;
        case Needs::X11Display:
            if (x11DisplayNamed(displayOption))
                return std::nullopt;
            toSet << QStringLiteral("DISPLAY (X11)");
            break;
        case Needs::WaylandDisplay:
            if (waylandDisplayNamed())
                return std::nullopt;
            toSet << QStringLiteral("WAYLAND_DISPLAY (Wayland)");
            break;
        }
    }
    // "wayland;wayland-egl" would otherwise name the same variable twice. With the default pair
    // and nothing set, the message ends in "set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland)".
    toSet.removeDuplicates();
    return QStringLiteral("no display to show the game on: set %1").arg(toSet.join(QStringLiteral(" or ")));
}

} // namespace app::platform
