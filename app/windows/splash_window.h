#pragma once
// The splash window: the title picture and the credit line on grey. The
// first tick of its timer, once the splash is on screen, starts the
// start-up pause; at its end the splash hands over to the briefing window
// and unloads itself.

#include "app/windows/picture_window.h"

#include <QTimer>

#include <chrono>

class QLabel;

namespace app {

class SplashWindow : public PictureWindow {
    Q_OBJECT
public:
    explicit SplashWindow(std::chrono::microseconds startUpPause);

    // The credit line; it names the game, not a person.
    static QString creditLine();

signals:
    // Show the briefing window now; the splash unloads itself right after.
    void startUpFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void splashOnScreen();

    QTimer onScreenWatch;
    QTimer pause;
    QLabel *creditLabel;
};

} // namespace app
