#pragma once
// A command button as the game's players know it: Space or Enter presses it
// while it has the focus, a click presses it, and it joins the tab order.

#include <QPushButton>

namespace app {

class CommandButton : public QPushButton {
    Q_OBJECT
public:
    CommandButton(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace app
