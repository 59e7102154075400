#include "app/platform/window_placement.h"

#include "app/platform/desktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace app {

namespace {

int clampInto(int start, int length, int areaStart, int areaLength)
{
    if (length >= areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

} // namespace

void placeClientArea(QWidget *window, QPoint topLeft, QSize size)
{
    QPoint place = topLeft;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        place.setX(clampInto(topLeft.x(), size.width(), area.x(), area.width()));
        place.setY(clampInto(topLeft.y(), size.height(), area.y(), area.height()));
    }
    // On X11 the geometry of a top-level widget is that of its client area;
    // the window manager puts the frame around it. A Wayland compositor
    // places the window itself and keeps only the size.
    window->setGeometry(QRect(place, size));
}

void skipTaskbar(QWidget *window)
{
    platform::desktop().skipTaskbar(window);
}

} // namespace app
