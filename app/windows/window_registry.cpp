/*
 * Tracks the loaded windows by their destruction and signals when the list runs empty; a window
 * that is merely hidden still counts.
 */
#include "app/windows/window_registry.h"

#include "app/logging/log_categories.h"

#include <QWidget>

namespace app {

void WindowRegistry::add(QWidget *window)
{
    loadedWindows.append(window);
    qCDebug(lcWindows) << "loaded" << window->objectName();
    // When destroyed() arrives only the QObject part is left, so remove() compares the pointer and
    // nothing more.
    connect(window, &QObject::destroyed, this, &WindowRegistry::remove);
}

void WindowRegistry::remove(QObject *window)
{
    if (!loadedWindows.removeOne(window))
        return;
    qCDebug(lcWindows) << "unloaded; windows left:" << loadedWindows.size();
    if (loadedWindows.isEmpty())
        emit lastWindowUnloaded();
}

void unloadWindow(QWidget *window)
{
    window->hide();
    window->deleteLater();
}

} // namespace app
