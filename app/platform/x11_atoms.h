#pragma once
// The game's few direct words with the X server: its connection, when the
// game runs on X11, and atoms by name.

#include <xcb/xcb.h>

namespace app::platform {

// Null when the game does not run on X11.
xcb_connection_t *x11Connection();
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name);

} // namespace app::platform
