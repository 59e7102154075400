#pragma once
// Image boxes are windowless: their container paints them, front to back
// as its list of controls says, under the windowed controls.

#include <QPixmap>
#include <QRect>

class QPainter;

namespace app {

enum class Fit { Natural, Stretch };

// Loads one of the game's pictures (see picture_names.h).
QPixmap loadPicture(const char *resource);

// Stretched pictures keep their pixels square-edged: no smoothing.
void drawImageBox(QPainter &painter, const QPixmap &picture, const QRect &box, Fit fit);

} // namespace app
