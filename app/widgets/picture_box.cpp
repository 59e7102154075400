#include "app/widgets/picture_box.h"

#include <QPainter>
#include <QPaintEvent>

namespace app {

Canvas::Canvas(QWidget *parent, QColor background) : QWidget(parent)
{
    if (background.isValid()) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, background);
        setPalette(palette);
        setAutoFillBackground(true);
    }
}

void Canvas::paintEvent(QPaintEvent *event)
{
    if (!painter)
        return;
    QPainter p(this);
    p.setClipRegion(event->region());
    painter(p);
}

PictureBox::PictureBox(QWidget *parent, const QString &name, const QRect &outerGeometry,
                       Border border, QColor background)
    : QFrame(parent), canvas(new Canvas(this, background))
{
    setObjectName(name);
    // A sunken edge two pixels wide, as the desktops of the game draw a
    // single-line 3-D border.
    setFrameStyle(border == Border::SunkenSingle ? (QFrame::WinPanel | QFrame::Sunken) : QFrame::NoFrame);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, background);
    setPalette(palette);
    setAutoFillBackground(true);
    // Picture boxes are tab stops and take the focus when clicked.
    setFocusPolicy(Qt::StrongFocus);
    canvas->setFocusPolicy(Qt::NoFocus);
    canvas->setFocusProxy(this);
    setGeometry(outerGeometry);
    canvas->setGeometry(contentsRect());
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    canvas->setGeometry(contentsRect());
}

} // namespace app
