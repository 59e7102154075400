#include "app/windows/game_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace app {

GameKeys::GameKeys(QWidget *window, std::vector<KeyBinding> bindings)
    : QObject(window), window(window), bindings(std::move(bindings))
{
    // The application sees a key before the focused control does.
    QCoreApplication::instance()->installEventFilter(this);
}

const KeyBinding *GameKeys::binding(QKeyCombination keys) const
{
    // Keypad Enter is Return; the keypad flag is no part of a binding.
    Qt::Key key = keys.key();
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    const Qt::KeyboardModifiers modifiers = keys.keyboardModifiers() & ~Qt::KeypadModifier;
    for (const KeyBinding &b : bindings)
        if (b.keys.key() == key && b.keys.keyboardModifiers() == modifiers)
            return &b;
    return nullptr;
}

bool GameKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!window || !widget || widget->window() != window)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const KeyBinding *b = binding(key->keyCombination());
    if (!b)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Ask for the key press itself, before any shortcut of a control.
        event->accept();
        return true;
    }
    if (key->isAutoRepeat())
        return true; // held down: it acted on the press
    return b->act();
}

void returnPresses(QWidget *window, QPushButton *button)
{
    button->setShortcut(QKeySequence(Qt::Key_Return)); // for a screen reader; GameKeys presses it
    new GameKeys(window, {{Qt::Key_Return, [button] {
                               button->click();
                               return true;
                           }}});
}

} // namespace app
