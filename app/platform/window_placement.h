#pragma once
// Where a top-level window goes on the screen and how the desktop treats it.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace app {

// Puts the window's client area (the area inside its frame) at `topLeft`
// with `size`, both in pixels; a place that would leave part of it off the
// available screen is moved so that all of it shows.
void placeClientArea(QWidget *window, QPoint topLeft, QSize size);

// Where a window's frame of `size` goes beside the frame `other` within
// `area`: to its right, left, below or above, or where on the area it
// covers the least of `other` when none of those fits.
QPoint besideFrame(QRect area, QRect other, QSize size);

// Puts `window` (not shown yet) beside `other` (shown) on other's screen,
// both wholly visible where the screen allows. Its frame is taken to be
// as wide as other's.
void placeBeside(QWidget *window, const QWidget *other);

// Keeps the window out of the taskbar and the pager where the desktop lets
// the game say so (X11). Needs the native window, before it is mapped.
void skipTaskbar(QWidget *window);


} // namespace app
