#include "app/windows/picture_window.h"

#include "app/widgets/game_look.h"
#include "app/windows/accessibility.h"
#include "app/windows/window_registry.h"

#include <QCloseEvent>
#include <QPainter>

namespace app {

PictureWindow::PictureWindow(const QString &objectName, const QString &caption, const Picture &picture)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      pixmap(loadPicture(picture.resource)),
      box(picture.box),
      fit(picture.fit)
{
    look::setUpWindow(this, objectName, caption);
    // A screen reader hears a window, named by the window itself (the
    // caption is the designer's, kept for the tests and the screenshots).
    setAccessibleRole(this, QAccessible::Window);
}

void PictureWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawImageBox(painter, pixmap, box, fit);
}

void PictureWindow::closeEvent(QCloseEvent *event)
{
    // A window of the game is closed by unloading it.
    event->ignore();
    // The event is ignored first because Qt would hide the window itself on an accepted close;
    // unloading is left to the registry.
    unloadWindow(this);
}

} // namespace app
