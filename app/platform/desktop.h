#pragma once
// What the game asks of the desktop beyond what Qt does on every platform:
// keeping a window off the taskbar, and catching a close box that an open
// message box would swallow. On X11 the game does these itself; elsewhere it does what
// the platform allows and goes without the rest, quietly.

#include <QtGlobal>

#include <functional>
#include <memory>

class QWidget;

namespace app::platform {

// Keeps watching a window's close box for as long as it lives.
class CloseWatch {
public:
    virtual ~CloseWatch() = default;
};

class Desktop {
public:
    virtual ~Desktop() = default;

    // Keeps the window out of the taskbar and the pager. Needs the native
    // window, before it is mapped. For frameless windows only (see
    // app::skipTaskbar).
    virtual void skipTaskbar(QWidget *window) = 0;

    // While a message box is open over a window, Qt drops the close box's
    // request of the window that the box blocks; the watch hands it to onCloseRequest.
    // Null where the platform offers no way to see the request.
    virtual std::unique_ptr<CloseWatch> watchBlockedClose(QWidget *window,
                                                          std::function<void()> onCloseRequest) = 0;
};

// The desktop the application runs on; call it once QApplication exists.
Desktop &desktop();

} // namespace app::platform
