#include "app/windows/form1.h"

#include "app/logging/log_categories.h"
#include "app/platform/window_placement.h"
#include "app/widgets/game_fonts.h"
#include "app/widgets/game_look.h"
#include "app/widgets/twips.h"
#include "app/windows/window_registry.h"
#include "assets/picture_names.h"

#include <QLabel>
#include <QWindow>

namespace app {

namespace {
const QRect kImage1 = twipsRect(120, 0, 5055, 1605); // stretched title; its right strip is cut off
}

QString Form1::creditLine()
{
    return tr("ＰＯＭＵＲＵ　ＴＥＡＭ");
}

Form1::Form1(std::chrono::microseconds startUpPause)
    : PictureWindow(QStringLiteral("Form1"), QStringLiteral("index"), {pictures::kTitle, kImage1, Fit::Stretch}),
      Label1(new QLabel(creditLine(), this))
{
    pause.setSingleShot(true);
    pause.setTimerType(Qt::PreciseTimer);
    pause.setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(startUpPause));
    connect(&pause, &QTimer::timeout, this, [this] {
        emit startUpFinished();
        unloadWindow(this);
    });

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(1080, 1560, 2535, 375));
    Label1->setFont(fonts::pGothic(14.25, true));
    QPalette labelPalette = Label1->palette();
    labelPalette.setColor(QPalette::WindowText, look::blue());
    labelPalette.setColor(QPalette::Window, labelPalette.color(QPalette::Button));
    Label1->setPalette(labelPalette);
    Label1->setAutoFillBackground(true); // opaque, over the title's lowest strip
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    placeClientArea(this, twipsPoint(3075, 3705), twipsSize(4905, 2235));
    skipTaskbar(this);

    // Enabled at load with the shortest interval. Ticks that come before the
    // splash is on screen are not delivered: the hand-over must not start
    // before the player has seen the splash.
    Timer1.setInterval(1);
    connect(&Timer1, &QTimer::timeout, this, [this] {
        if (windowHandle() && windowHandle()->isExposed())
            Timer1_Timer();
    });
    Timer1.start();
}

void Form1::Timer1_Timer()
{
    qCDebug(lcWindows) << "start-up pause";
    // The pause: the splash stays on screen for its time, then hands over.
    Timer1.stop();
    pause.start();
}

void Form1::closeEvent(QCloseEvent *event)
{
    Timer1.stop();
    pause.stop();
    PictureWindow::closeEvent(event);
}

} // namespace app
