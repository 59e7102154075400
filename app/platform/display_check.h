#pragma once
// Before QApplication: a game with no display to show itself on says so in
// one line of its own, where Qt would end the program on failing to start
// its platform. Only the displays the environment and the command line name
// are looked at: an X display is opened and closed again, a Wayland
// compositor's socket looked for.

#include <QString>

#include <optional>

class QTranslator;

namespace app::platform {

struct DisplayProblem {
    enum class Kind {
        NoneNamed,  // no platform Qt would try has its display named
        CannotOpen, // one is named, and none of those named can be opened
    };
    Kind kind = Kind::NoneNamed;
    QString text; // one line, without the program's name; in the game's language
};

// Why the game cannot be shown, when every platform Qt will try (-platform,
// else QT_QPA_PLATFORM, else X11 and Wayland) needs a display and none of
// theirs can be reached; nothing when one can, or a platform needs none
// (offscreen, minimal, ...). `platformOption` and `displayOption` are
// -platform and -display from the command line, empty when not given;
// `english` the game's English texts, or null for Japanese.
std::optional<DisplayProblem> displayProblem(const QString &platformOption, const QString &displayOption,
                                             const QTranslator *english);

} // namespace app::platform
