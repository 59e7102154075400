/*
 * Carries out the desktop's window requests over Qt's X connection. The taskbar hint is written
 * straight into the window's _NET_WM_STATE property, appended to the states already there. Close
 * requests are left to a watcher object that filters events for as long as it exists.
 */
#include "app/platform/x11_desktop.h"

#include "app/logging/log_categories.h"
#include "app/platform/x11_atoms.h"
#include "app/platform/x11_close_watcher.h"

#include <QWidget>

#include <array>

namespace app::platform {

bool X11Desktop::available()
{
    return x11Connection() != nullptr;
}

void X11Desktop::skipTaskbar(QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    // winId() creates the native window if the widget has none yet.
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
    // xcb only queues the request; this sends it without waiting for a later flush.
    xcb_flush(connection);
}

std::unique_ptr<CloseWatch> X11Desktop::watchBlockedClose(QWidget *window, std::function<void()> onCloseRequest)
{
    return std::make_unique<BlockedCloseWatcher>(window, std::move(onCloseRequest));
}

} // namespace app::platform
