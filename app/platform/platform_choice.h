#pragma once
// Which of Qt's platforms the game runs on, chosen before QApplication.

namespace app::platform {

// In a Wayland session that also offers X11 (XWayland), runs the game on
// X11, where its windows keep their places, frames and taskbar hints; on
// Wayland itself should X11 fail to start. A platform the player chose
// (QT_QPA_PLATFORM, -platform) is left as it is, and so is every other
// session.
void choosePlatform(int argc, const char *const *argv);

} // namespace app::platform
