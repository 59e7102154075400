#pragma once
// Keys for a window's actions that work whichever of its controls holds the
// focus. A key that acts is taken before any control sees it, so a focused
// button never presses on the same key as well; a key whose action does not
// apply now goes on to the focused control as usual (Space and Return still
// press a focused button). A key held down acts once per press.
//
// The window's own key-down event is left alone: these keys are taken
// before it and the controls, not instead of its handler.

#include <QKeyCombination>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QPushButton;
class QWidget;

namespace app {

struct KeyBinding {
    QKeyCombination keys;
    // Does what the key is for and says whether it did; false lets the key
    // go on to the focused control.
    std::function<bool()> act;
};

class GameKeys : public QObject {
public:
    // Watches the keys pressed in `window` and its controls; lives as long
    // as the window.
    GameKeys(QWidget *window, std::vector<KeyBinding> bindings);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const KeyBinding *binding(QKeyCombination keys) const;

    QPointer<QWidget> window;
    std::vector<KeyBinding> bindings;
};

// Return presses `button`, the one button of `window`, wherever the focus
// is, and only once; the button names Return as its key to a screen reader.
void returnPresses(QWidget *window, QPushButton *button);

} // namespace app
