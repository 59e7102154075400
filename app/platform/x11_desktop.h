#pragma once
// The desktop of an X11 session, on its own X server or through XWayland.

#include "app/platform/desktop.h"

namespace app::platform {

class X11Desktop final : public Desktop {
public:
    // Whether the application runs on X11 with a connection to its server.
    static bool available();

    void skipTaskbar(QWidget *window) override;
    std::unique_ptr<CloseWatch> watchBlockedClose(QWidget *window,
                                                  std::function<void()> onCloseRequest) override;
};

} // namespace app::platform
