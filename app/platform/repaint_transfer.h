#pragma once

namespace app {

// Call before the QApplication exists. On X11 the game's repaints go to the
// server over the connection rather than through shared memory. With
// shared memory, Qt must wait for the server to finish reading a flushed
// area (a round trip) before painting into it again; the balls repaint
// where they were flushed one tick before, so every tick waited. The
// game's repaints are a few small rectangles, cheap to send as they are.
// QT_XCB_NO_MITSHM set in the environment is left as it is.
void sendRepaintsOverTheConnection();

} // namespace app
