#pragma once
// The desktop where the game cannot speak X11: native Wayland, the offscreen
// platform of the tests, a build without xcb. Windows go where the
// compositor puts them and keep their taskbar entries.

#include "app/platform/desktop.h"

namespace app::platform {

class GenericDesktop final : public Desktop {
public:
    void skipTaskbar(QWidget *window) override;
    std::unique_ptr<CloseWatch> watchBlockedClose(QWidget *window,
                                                  std::function<void()> onCloseRequest) override;
};

} // namespace app::platform
