#include "app/windows/sotugyo.h"

#include "app/platform/window_placement.h"
#include "app/widgets/command_button.h"
#include "app/widgets/twips.h"
#include "app/windows/game_keys.h"
#include "app/windows/window_registry.h"
#include "assets/picture_names.h"

#include <QShowEvent>

namespace app {

namespace {
const QRect kImage1 = twipsRect(0, 0, 4185, 2910); // the certificate at its natural size
}

Sotugyo::Sotugyo()
    : PictureWindow(QStringLiteral("sotugyo"), QStringLiteral("Form2"),
                    {pictures::kCertificate, kImage1, Fit::Natural})
{

    Command1 = new CommandButton(this, QStringLiteral("Command1"), tr("終了"),
                                 twipsRect(1200, 3000, 1575, 495));
    connect(Command1, &QPushButton::clicked, this, &Sotugyo::Command1_Click);
    // Return presses the one button wherever the focus is, and only once.
    new GameKeys(this, {{Qt::Key_Return, [this] {
                             Command1->click();
                             return true;
                         }}});

    placeClientArea(this, twipsPoint(3510, 2970), twipsSize(4200, 3525));
    skipTaskbar(this);
}

void Sotugyo::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Command1->setFocus(Qt::OtherFocusReason);
}

void Sotugyo::Command1_Click()
{
    // The last window goes, and with it the program.
    unloadWindow(this);
}

} // namespace app
