#pragma once
// The graduation window: the certificate and "終了", which ends the game.

#include "app/windows/picture_window.h"

namespace app {

class CommandButton;

class Sotugyo : public PictureWindow {
    Q_OBJECT
public:
    Sotugyo();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Command1_Click();

    CommandButton *Command1;
};

} // namespace app
