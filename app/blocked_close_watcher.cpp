/*
 * Catches the window manager's request to close a window while a modal widget blocks it, and hands
 * it to a callback. The constructor looks up the two atoms that identify such a request and
 * installs the object as a native event filter; the filter then lets everything through except
 * that one message. Without an X11 connection nothing is installed and the watcher stays idle.
 */
#include "blocked_close_watcher.h"

#include <QApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

namespace app {

namespace {

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    // The 0 asks the server to create the atom if it does not exist yet. The reply call waits for
    // the server, and its result is malloc'ed memory the caller must free.
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    free(reply);
    return atom;
}

} // namespace

BlockedCloseWatcher::BlockedCloseWatcher(QWidget *window, std::function<void()> onCloseRequest)
    : window(window), onCloseRequest(std::move(onCloseRequest))
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return; // not on X11 (the offscreen platform may offer the interface without a connection)
    wmProtocols = internAtom(connection, "WM_PROTOCOLS");
    wmDeleteWindow = internAtom(connection, "WM_DELETE_WINDOW");
    qApp->installNativeEventFilter(this);
    installed = true;
}

BlockedCloseWatcher::~BlockedCloseWatcher()
{
    // qApp is null once the application is gone, and a filter that was never installed needs no
    // removal.
    if (qApp && installed)
        qApp->removeNativeEventFilter(this);
}

bool BlockedCloseWatcher::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || !window || wmDeleteWindow == XCB_ATOM_NONE)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks events sent by another client, as the window manager's are, and must be
    // masked off: 161 & 0x7f is 33, XCB_CLIENT_MESSAGE.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto *client = reinterpret_cast<const xcb_client_message_event_t *>(event);
    // The format is checked before data32 is read, since only format 32 fills the data as 32-bit
    // words; the first word names the protocol.
    if (client->format != 32 || client->type != wmProtocols || client->data.data32[0] != wmDeleteWindow)
        return false;
    if (client->window != static_cast<xcb_window_t>(window->winId()))
        return false;
    // Unblocked, Qt delivers the close event itself.
    if (!QApplication::activeModalWidget())
        return false;
    // Returning true after the callback consumes the event, so Qt does not handle the same request
    // too.
    onCloseRequest();
    return true;
}

} // namespace app
