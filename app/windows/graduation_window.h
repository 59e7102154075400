#pragma once
// The graduation window: the certificate and "終了", which ends the game.

#include "app/windows/picture_window.h"

namespace app {

class CommandButton;

class GraduationWindow : public PictureWindow {
    Q_OBJECT
public:
    GraduationWindow();
    // The certificate's wording, as the picture writes it.
    static QString certificateText();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void finishClicked();

    CommandButton *finishButton;
};

} // namespace app
