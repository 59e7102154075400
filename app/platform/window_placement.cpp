/*
 * Works out where top-level windows go within the part of the screen the desktop leaves free.
 * clampInto() fits one axis at a time and underlies both ways of placing. placeBeside() measures
 * the frames and leaves the choice of spot to besideFrame(), which works on rectangles alone.
 */
#include "app/platform/window_placement.h"

#include "app/platform/desktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <array>

namespace app {

namespace {

int clampInto(int start, int length, int areaStart, int areaLength)
{
    // A longer length would put std::clamp()'s upper bound below its lower one, which is
    // undefined. Otherwise, in an area from 0 to 1920, start 1800 and length 400 give 1520.
    if (length >= areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

} // namespace

void placeClientArea(QWidget *window, QPoint topLeft, QSize size)
{
    QPoint place = topLeft;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        place.setX(clampInto(topLeft.x(), size.width(), area.x(), area.width()));
        place.setY(clampInto(topLeft.y(), size.height(), area.y(), area.height()));
    }
    // On X11 the geometry of a top-level widget is that of its client area;
    // the window manager puts the frame around it. A Wayland compositor
    // places the window itself and keeps only the size.
    window->setGeometry(QRect(place, size));
}

QPoint besideFrame(QRect area, QRect other, QSize size)
{
    const auto clamped = [&area, &size](QPoint place) {
        return QPoint(clampInto(place.x(), size.width(), area.x(), area.width()),
                      clampInto(place.y(), size.height(), area.y(), area.height()));
    };
    // In order of preference, the corners last. QRect::right() and bottom() are the last pixels
    // inside, hence the + 1.
    const std::array<QPoint, 8> candidates{
        clamped({other.right() + 1, other.top()}),
        clamped({other.left() - size.width(), other.top()}),
        clamped({other.left(), other.bottom() + 1}),
        clamped({other.left(), other.top() - size.height()}),
        clamped({area.right() + 1 - size.width(), area.bottom() + 1 - size.height()}),
        clamped({area.right() + 1 - size.width(), area.top()}),
        clamped({area.left(), area.bottom() + 1 - size.height()}),
        clamped(area.topLeft()),
    };
    const auto covered = [&other, &size](QPoint place) {
        const QRect common = QRect(place, size).intersected(other);
        return common.isEmpty() ? 0LL : static_cast<long long>(common.width()) * common.height();
    };
    QPoint best = candidates.front();
    // Strictly less, so the earlier candidate wins a tie. If clamping pushes the right-hand spot
    // back over other by 280 x 300 pixels and the left one covers 0, the left wins.
    for (const QPoint place : candidates)
        if (covered(place) < covered(best))
            best = place;
    return best;
}

void placeBeside(QWidget *window, const QWidget *other)
{
    const QScreen *screen = other->screen() ? other->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect otherFrame = other->frameGeometry();
    // setGeometry() takes the client area: with other's frame at 100,100 and its client area at
    // 104,124, the chosen place shifts by 4,24.
    const QPoint frameToClient = other->geometry().topLeft() - otherFrame.topLeft();
    const QSize frame = window->size() + (otherFrame.size() - other->size());
    const QPoint place = besideFrame(screen->availableGeometry(), otherFrame, frame);
    window->setGeometry(QRect(place + frameToClient, window->size()));
}

void skipTaskbar(QWidget *window)
{
    platform::desktop().skipTaskbar(window);
}

} // namespace app
