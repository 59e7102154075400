/*
 * Sees the raw xcb events before Qt handles them and picks out the close request for one window.
 * The constructor resolves the two atoms before it installs the filter, and the destructor takes
 * the filter out again. Without an X connection the object stays idle.
 */
#include "app/platform/x11_close_watcher.h"

#include "app/platform/x11_atoms.h"

#include <QApplication>

namespace app::platform {

BlockedCloseWatcher::BlockedCloseWatcher(QWidget *window, std::function<void()> onCloseRequest)
    : window(window), onCloseRequest(std::move(onCloseRequest))
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    wmProtocols = internAtom(connection, "WM_PROTOCOLS");
    wmDeleteWindow = internAtom(connection, "WM_DELETE_WINDOW");
    qApp->installNativeEventFilter(this);
    installed = true;
}

BlockedCloseWatcher::~BlockedCloseWatcher()
{
    if (qApp && installed)
        qApp->removeNativeEventFilter(this);
}

bool BlockedCloseWatcher::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || !window || wmDeleteWindow == XCB_ATOM_NONE)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks an event sent by another client: 161 & 0x7f gives 33, XCB_CLIENT_MESSAGE.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto *client = reinterpret_cast<const xcb_client_message_event_t *>(event);
    if (client->format != 32 || client->type != wmProtocols || client->data.data32[0] != wmDeleteWindow)
        return false;
    if (client->window != static_cast<xcb_window_t>(window->winId()))
        return false;
    // Unblocked, Qt delivers the close event itself.
    if (!QApplication::activeModalWidget())
        return false;
    onCloseRequest();
    // True ends the event here, so Qt does not see it.
    return true;
}

} // namespace app::platform
