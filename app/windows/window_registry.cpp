/*
 * Keeps two lists, loaded windows and holds, and emits lastWindowUnloaded when a removal leaves
 * both empty. An entry's destruction takes the same path as an explicit release.
 */
#include "app/windows/window_registry.h"

#include "app/logging/log_categories.h"

#include <QWidget>

namespace app {

void WindowRegistry::add(QWidget *window)
{
    loadedWindows.append(window);
    qCDebug(lcWindows) << "loaded" << window->objectName();
    connect(window, &QObject::destroyed, this, &WindowRegistry::remove);
}

void WindowRegistry::holdOn(QObject *awaited)
{
    holds.append(awaited);
    connect(awaited, &QObject::destroyed, this, &WindowRegistry::release);
}

void WindowRegistry::remove(QObject *window)
{
    // By the time destroyed is emitted the QWidget part is gone, so the pointer is only compared,
    // never followed.
    if (!loadedWindows.removeOne(window))
        return;
    qCDebug(lcWindows) << "unloaded; windows left:" << loadedWindows.size();
    endIfNothingLeft();
}

void WindowRegistry::release(QObject *awaited)
{
    // A hold released by hand and destroyed later comes here twice; the second time finds nothing
    // and emits nothing.
    if (holds.removeOne(awaited))
        endIfNothingLeft();
}

void WindowRegistry::endIfNothingLeft()
{
    if (loadedWindows.isEmpty() && holds.isEmpty())
        emit lastWindowUnloaded();
}

void unloadWindow(QWidget *window)
{
    window->hide();
    window->deleteLater();
}

} // namespace app
