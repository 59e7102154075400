#include "app/platform/generic_desktop.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>

namespace app::platform {

void GenericDesktop::skipTaskbar(QWidget *)
{
    // A Wayland client has no say in the taskbar; nothing to tell the player.
}

void GenericDesktop::flushToScreen()
{
    // Qt's Wayland platform sends what has been painted to the compositor
    // when the event loop is about to wait; the pause of an effect's step is
    // a wait outside the event loop, so it is told here. No event is handled.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        emit dispatcher->aboutToBlock();
}

std::unique_ptr<CloseWatch> GenericDesktop::watchBlockedClose(QWidget *, std::function<void()>)
{
    // The close box works again once the message box is answered.
    return nullptr;
}

} // namespace app::platform
