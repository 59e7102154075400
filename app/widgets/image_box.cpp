/*
 * Loads pictures and paints them clipped to their boxes, leaving the painter's state as it was.
 */
#include "app/widgets/image_box.h"

#include "app/logging/log_categories.h"

#include <QPainter>

namespace app {

QPixmap loadPicture(const char *resource)
{
    QPixmap picture(QString::fromLatin1(resource));
    // A missing picture comes back null after the warning; the caller gets no other sign.
    if (picture.isNull())
        qCWarning(lcWindows) << "picture missing:" << resource;
    return picture;
}

void drawImageBox(QPainter &painter, const QPixmap &picture, const QRect &box, Fit fit)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setClipRect(box, Qt::IntersectClip);
    if (fit == Fit::Stretch)
        painter.drawPixmap(box, picture);
    else
        painter.drawPixmap(box.topLeft(), picture);
    painter.restore();
}

} // namespace app
