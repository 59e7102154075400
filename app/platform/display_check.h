#pragma once
// Before QApplication: a game with no display to show itself on says so in
// one line of its own, where Qt would end the program on failing to start
// its platform. Only what the environment and the command line name is
// looked at; a display that is named but cannot be opened is still Qt's to
// report.

#include <QString>

#include <optional>

namespace app::platform {

// Why the game cannot be shown, when every platform Qt will try (-platform,
// else QT_QPA_PLATFORM, else X11 and Wayland) needs a display and none of
// theirs is named; nothing when one may be there, or a platform needs none
// (offscreen, minimal, ...). `platformOption` and `displayOption` are
// -platform and -display from the command line, empty when not given.
std::optional<QString> missingDisplay(const QString &platformOption, const QString &displayOption);

} // namespace app::platform
