#pragma once
// The look of the game's windows: one widget style and one palette, the
// same on every desktop. A desktop's theme (dark or light, its own widget
// style) would otherwise recolour texts drawn on the game's fixed greys and
// reshape its buttons within their fixed boxes.

#include <QColor>
#include <QPalette>
#include <QString>

class QApplication;
class QWidget;

namespace app::look {

// The game's grey: its windows, panels and buttons.
QColor grey();
// The game's blue: the credit line, the briefing's text box, the level
// display's text and the examiner's message box.
QColor blue();

// Names a window of the game (its object name and title) and gives it the
// game's grey background.
void setUpWindow(QWidget *window, const QString &objectName, const QString &title);

// The widget style the buttons, frames and menus are drawn in.
QString styleName();

// Every colour role, in every colour group.
QPalette palette();

// Sets both on the application, over whatever the desktop handed it.
void apply(QApplication &application);

} // namespace app::look
