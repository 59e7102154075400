/*
 * Shows the certificate picture with one button below it, and goes away when that button is used.
 * The constructor hands the picture to the PictureWindow base, which paints it, and adds the
 * button as a child widget. A click, or Return through returnPresses, ends in finishClicked, which
 * unloads the window.
 */
#include "app/windows/graduation_window.h"

#include "app/platform/window_placement.h"
#include "app/widgets/command_button.h"
#include "app/widgets/twips.h"
#include "app/windows/accessibility.h"
#include "app/windows/game_keys.h"
#include "app/windows/object_names.h"
#include "app/windows/window_registry.h"
#include "assets/picture_names.h"

#include <QShowEvent>

namespace app {

namespace {
const QRect kCertificatePlace = twipsRect(0, 0, 4185, 2910); // the certificate at its natural size
}

QString GraduationWindow::certificateText()
{
    return tr("修了証。あなたは、超能力養成学校全課程を修了しました。それをここに証し、心より讃えます。"
              "超能力養成学校校長");
}

GraduationWindow::GraduationWindow()
    : PictureWindow(designerObjectName(exam::designer::kGraduationWindow), designerObjectName(exam::designer::kGraduationCaption),
                    {pictures::kCertificate, kCertificatePlace, Fit::Natural})
{
    setAccessibleName(tr("卒業証書"));
    // The certificate's wording, which the picture shows, for a screen reader.
    new StandIn(this, QAccessible::StaticText, kCertificatePlace, certificateText());

    // In twips, the button starts at 3000, below the picture's 2910, and ends at 3495, inside the
    // client height of 3525 set below.
    finishButton = new CommandButton(this, designerObjectName(exam::designer::kFinishButton), tr("終了"),
                                      twipsRect(1200, 3000, 1575, 495));
    connect(finishButton, &QPushButton::clicked, this, &GraduationWindow::finishClicked);
    returnPresses(this, finishButton);

    placeClientArea(this, twipsPoint(3510, 2970), twipsSize(4200, 3525));
    skipTaskbar(this);
}

void GraduationWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Set at each show, so that Space too presses the button straight away.
    finishButton->setFocus(Qt::OtherFocusReason);
}

void GraduationWindow::finishClicked()
{
    // The last window goes, and with it the program.
    unloadWindow(this);
}

} // namespace app
