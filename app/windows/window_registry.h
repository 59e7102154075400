#pragma once
// The windows of the game that are loaded. The program ends when the last
// of them is unloaded; Qt's own rule (last visible primary window closed)
// is not that rule, so the game keeps count itself.

#include <QList>
#include <QObject>

class QWidget;

namespace app {

class WindowRegistry : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // A window has been loaded; it counts until it is destroyed.
    void add(QWidget *window);
    int loadedCount() const { return static_cast<int>(loadedWindows.size()); }

signals:
    void lastWindowUnloaded();

private:
    void remove(QObject *window);

    QList<const QObject *> loadedWindows;
};

// Unloads a window: it disappears now and is destroyed once the current
// event has been handled (never under the feet of its own handler).
void unloadWindow(QWidget *window);

} // namespace app
