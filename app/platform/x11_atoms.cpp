/*
 * Borrows Qt's own X connection and resolves atom names over it.
 */
#include "app/platform/x11_atoms.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>

namespace app::platform {

xcb_connection_t *x11Connection()
{
    // The offscreen platform may offer the interface without a connection.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    // With only_if_exists at 0 the server creates a name it does not know, so XCB_ATOM_NONE means
    // the request itself failed.
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    // The reply is malloc'ed by xcb and belongs to the caller.
    std::free(reply);
    return atom;
}

} // namespace app::platform
