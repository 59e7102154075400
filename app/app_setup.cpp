#include "app/app_setup.h"

#include "app/widgets/game_fonts.h"
#include "app/widgets/game_look.h"
#include "assets/picture_names.h"

#include <QApplication>

namespace app {

void setUpApplication(QApplication &application)
{
    pictures::ensureLoaded();
    fonts::installSubstitutions();
    application.setFont(fonts::standard());
    look::apply(application);
    application.setApplicationName(QStringLiteral("pomuru"));
    application.setApplicationDisplayName(QString());
    // Message boxes and tool windows do not count; the game counts its windows.
    application.setQuitOnLastWindowClosed(false);
}

} // namespace app
