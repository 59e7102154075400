#include "app/platform/platform_choice.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstring>

namespace app::platform {

namespace {

bool platformChosenOnCommandLine(int argc, const char *const *argv)
{
    // Qt takes its options with one dash or two.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

bool waylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || qgetenv("XDG_SESSION_TYPE") == QByteArrayLiteral("wayland");
}

} // namespace

void choosePlatform(int argc, const char *const *argv)
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || platformChosenOnCommandLine(argc, argv))
        return;
    if (!waylandSession() || qEnvironmentVariableIsEmpty("DISPLAY"))
        return; // Qt's own choice is the only one there is
    // Qt tries the platforms in this order and takes the first that starts.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb;wayland"));
}

} // namespace app::platform
