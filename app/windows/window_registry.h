#pragma once
// The windows of the game that are loaded. The program ends when the last
// of them is unloaded and nothing holds it on; Qt's own rule (last visible
// primary window closed) is not that rule, so the game keeps count itself.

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
    // Something the next window waits on (a graduation the records are
    // still taking, its certificate to come): the program goes on with no
    // window loaded until it is released or destroyed. It is no window:
    // loadedCount() does not count it.
    void holdOn(QObject *awaited);
    void release(QObject *awaited);

signals:
    void lastWindowUnloaded();

private:
    void remove(QObject *window);
    void endIfNothingLeft();

    QList<const QObject *> loadedWindows;
    QList<const QObject *> holds;
};

// Unloads a window: it disappears now and is destroyed once the current
// event has been handled (never under the feet of its own handler).
void unloadWindow(QWidget *window);

} // namespace app
