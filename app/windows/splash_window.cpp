#include "app/windows/splash_window.h"

#include "app/logging/log_categories.h"
#include "app/platform/window_placement.h"
#include "app/widgets/game_fonts.h"
#include "app/widgets/game_look.h"
#include "app/widgets/twips.h"
#include "app/windows/object_names.h"
#include "app/windows/window_registry.h"
#include "assets/picture_names.h"

#include <QLabel>
#include <QWindow>

namespace app {

namespace {
const QRect kTitlePlace = twipsRect(120, 0, 5055, 1605); // stretched title; its right strip is cut off
}

QString SplashWindow::creditLine()
{
    return tr("ＰＯＭＵＲＵ　ＴＥＡＭ");
}

SplashWindow::SplashWindow(std::chrono::microseconds startUpPause)
    : PictureWindow(designerObjectName(exam::designer::kSplashWindow), designerObjectName(exam::designer::kSplashCaption),
                    {pictures::kTitle, kTitlePlace, Fit::Stretch}),
      creditLabel(new QLabel(creditLine(), this))
{
    pause.setSingleShot(true);
    pause.setTimerType(Qt::PreciseTimer);
    pause.setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(startUpPause));
    connect(&pause, &QTimer::timeout, this, [this] {
        emit startUpFinished();
        unloadWindow(this);
    });

    setAccessibleName(tr("ポムル タイトル"));
    creditLabel->setObjectName(designerObjectName(exam::designer::kCreditLine));
    creditLabel->setGeometry(twipsRect(1080, 1560, 2535, 375));
    creditLabel->setFont(fonts::pGothic(14.25, true));
    QPalette labelPalette = creditLabel->palette();
    labelPalette.setColor(QPalette::WindowText, look::blue());
    labelPalette.setColor(QPalette::Window, labelPalette.color(QPalette::Button));
    creditLabel->setPalette(labelPalette);
    creditLabel->setAutoFillBackground(true); // opaque, over the title's lowest strip
    creditLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    placeClientArea(this, twipsPoint(3075, 3705), twipsSize(4905, 2235));
    skipTaskbar(this);

    // Enabled at load with the shortest interval. Ticks that come before the
    // splash is on screen are not delivered: the hand-over must not start
    // before the player has seen the splash.
    onScreenWatch.setInterval(1);
    connect(&onScreenWatch, &QTimer::timeout, this, [this] {
        if (windowHandle() && windowHandle()->isExposed())
            splashOnScreen();
    });
    onScreenWatch.start();
}

void SplashWindow::splashOnScreen()
{
    qCDebug(lcWindows) << "start-up pause";
    // The pause: the splash stays on screen for its time, then hands over.
    onScreenWatch.stop();
    pause.start();
}

void SplashWindow::closeEvent(QCloseEvent *event)
{
    onScreenWatch.stop();
    pause.stop();
    PictureWindow::closeEvent(event);
}

} // namespace app
