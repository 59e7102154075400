#include "window_placement.h"

#include "logging.h"
#include "x11_atoms.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <array>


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
    // the window manager puts the frame around it.
    window->setGeometry(QRect(place, size));
}

void skipTaskbar(QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const std::array<xcb_atom_t, 2> skips{internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                          internAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    if (state == XCB_ATOM_NONE || skips[0] == XCB_ATOM_NONE) {
        qCWarning(lcWindows) << "no _NET_WM_STATE atoms; the window keeps its taskbar entry";
        return;
    }
    // Qt keeps atoms it does not know of when it maps the window.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(skips.size()), skips.data());
    xcb_flush(connection);
}

void flushToScreen()
{
    if (xcb_connection_t *connection = x11Connection())
        xcb_flush(connection);
}

} // namespace app
