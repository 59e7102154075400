#include "app/platform/generic_desktop.h"

namespace app::platform {

void GenericDesktop::skipTaskbar(QWidget *)
{
    // A Wayland client has no say in the taskbar; nothing to tell the player.
}

std::unique_ptr<CloseWatch> GenericDesktop::watchBlockedClose(QWidget *, std::function<void()>)
{
    // The close box works again once the message box is answered.
    return nullptr;
}

} // namespace app::platform
