#include "app_setup.h"

#include "game_fonts.h"
#include "picture_names.h"

#include <QApplication>
#include <QPalette>

namespace app {

void setUpApplication(QApplication &application)
{
    pictures::ensureLoaded();
    fonts::installSubstitutions();
    application.setFont(fonts::standard());
    // The game's panels, buttons and labels share one grey with its
    // windows, as on the classic desktops it was drawn for; Qt's own
    // light grey would stand out as pale patches on the grey windows.
    QPalette palette = application.palette();
    const QColor buttonFace(192, 192, 192);
    palette.setColor(QPalette::Button, buttonFace);
    palette.setColor(QPalette::Window, buttonFace);
    application.setPalette(palette);
    application.setApplicationName(QStringLiteral("pomuru"));
    application.setApplicationDisplayName(QString());
    // Message boxes and tool windows do not count; the game counts its windows.
    application.setQuitOnLastWindowClosed(false);
}

} // namespace app
