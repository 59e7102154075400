/*
 * Moves a few pictures, or one plain square, over a white field and repaints only what changed.
 * Each call of step advances the state, gathers the changed rectangles in one region and hands it
 * to update; paintEvent later draws the current state, clipped to that region. Both sides
 * therefore have to work out places with the same functions, or old pixels would stay behind.
 * startAt has to come before the first step when the bug is shown, since it sets when the bug is
 * first due.
 */
#include "bench/sprites_window.h"

#include "app/widgets/image_box.h"
#include "app/widgets/twips.h"
#include "assets/picture_names.h"
#include "exam/gauges.h"
#include "exam/playfield.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>

namespace bench {

namespace {

// The gauge panel's inside, in the window (its place and its 2-pixel
// sunken frame), and its rows and bars in twips inside it.
const QPoint kPanelInside = app::twipsPoint(1440, 4680) + QPoint(2, 2);
// Initialised from kPanelInside, so it has to be defined after it. The 4 pixels are the 2-pixel
// frame on both sides.
const QRect kPanel(kPanelInside, app::twipsSize(3375, 735) - QSize(4, 4));
// The rows do not overlap: P.K. takes 0 to 255 twips down the panel and DEL 360 to 615.
constexpr int kBarLeft = 720, kPkTop = 0, kDelTop = 360, kRowHeight = 255;
constexpr int kPkBarWidth = 2535, kDelBarWidth = 2527;

// Converts to pixels first and then shifts by whole pixels, so rounding is relative to the panel's
// inside and not to the window.
QRect inPanel(int left, int top, int width)
{
    return app::twipsRect(left, top, width, kRowHeight).translated(kPanelInside);
}

// A shape: its fill, and its border's one-pixel line round it.
void paintShape(QPainter &painter, const QRect &bounds, const QColor &fill, const QColor &border)
{
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return;
    painter.fillRect(bounds, fill);
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height,
    // so it is shrunk to keep the line inside the bounds.
    painter.drawRect(bounds.adjusted(0, 0, -1, -1));
}

// A fill that grows or shrinks changes between its old and new right
// edges only; emptied or first drawn, all of it.
QRegion fillChange(const QRect &before, const QRect &after)
{
    if (before.isEmpty() || after.isEmpty())
        return QRegion(before) + after;
    if (before.right() == after.right())
        return {};
    // Both edge columns belong to it: going from right edge 80 to 83 repaints columns 80 to 83,
    // because column 80 held the border line and must now become fill.
    return QRect(QPoint(std::min(before.right(), after.right()), after.top()),
                 QPoint(std::max(before.right(), after.right()), after.bottom()));
}

} // namespace

QRect SpritesWindow::Gauges::pkFill(int width)
{
    return inPanel(kBarLeft, kPkTop, width);
}

QRect SpritesWindow::Gauges::delFill(int width)
{
    return inPanel(kBarLeft, kDelTop, width);
}

// Ball 1's tick grows them as the game's does; a deflect empties P.K.
QRegion SpritesWindow::Gauges::stepped(bool emptied)
{
    // The old widths are kept for fillChange. An emptied P.K. grows again in the same call, so it
    // ends at one step and not at 0, and DEL can start growing in the very tick that fills P.K.
    const int pkWas = pk, delWas = del;
    if (emptied)
        pk = 0;
    if (pk < exam::kPkFull)
        pk += exam::kPkStep;
    if (pk >= exam::kPkFull && del < exam::kDelGrowsBelow)
        del += exam::kDelStep;
    return fillChange(pkFill(pkWas), pkFill(pk)) + fillChange(delFill(delWas), delFill(del));
}

void SpritesWindow::Gauges::paint(QPainter &painter) const
{
    painter.fillRect(kPanel, Qt::black);
    paintShape(painter, inPanel(kBarLeft, kPkTop, kPkBarWidth), Qt::white, Qt::black);
    paintShape(painter, inPanel(kBarLeft, kDelTop, kDelBarWidth), Qt::white, Qt::black);
    paintShape(painter, pkFill(pk), QColor(255, 0, 0), Qt::black);
    paintShape(painter, delFill(del), QColor(0, 0, 255), QColor(0, 0, 255));
}

// The count is held to 1 or 2 because step and paintEvent index the two-element array with it. The
// countdown starts at the full number, so with 100 the first emptying comes at the 100th step. The
// balls start with opposite horizontal steps; the bug has no vertical step and stays on its line.
SpritesWindow::SpritesWindow(Moves moves, int balls, bool withBug, int gaugesEmptiedEvery)
    : moves(moves), ballCount(std::clamp(balls, 1, 2)), withBug(withBug),
      gaugesEmptiedEvery(std::max(gaugesEmptiedEvery, 0)), ticksToEmptying(gaugesEmptiedEvery),
      ball(app::loadPicture(pictures::kBall)),
      bugPicture(app::loadPicture(pictures::kBug)),
      balls{{{exam::kBall1StartLeft, exam::kBallStartTop, exam::kBallStep, -exam::kBallStep},
             {exam::kBall2StartLeft, exam::kBallStartTop, -exam::kBallStep, -exam::kBallStep}}},
      bug{0, exam::kBugStingLine, exam::kBugStep, 0}
{
}

QRect SpritesWindow::Sprite::box(const QPixmap &picture) const
{
    return {app::twipsPoint(left, top), picture.deviceIndependentSize().toSize()};
}

// Turns before stepping, so a step that would pass a wall is taken the other way instead. The
// result covers the old and new place together, to wipe one and draw the other; it is empty when
// the step was too small to change the pixel position.
QRect SpritesWindow::Sprite::moved(const QPixmap &picture)
{
    const QRect before = box(picture);
    if (left + dx > exam::kWallRight || left + dx < exam::kWallLeft)
        dx = -dx;
    if (top + dy > exam::kWallBottom || top + dy < exam::kWallTop)
        dy = -dy;
    left += dx;
    top += dy;
    const QRect after = box(picture);
    return before == after ? QRect() : before.united(after);
}

void SpritesWindow::step(std::int64_t nowUs)
{
    QRegion changed;
    if (moves == Moves::OneSquare) {
        changed += square();
        // Wraps round before the square would leave the window: at 502 pixels wide, 468 + 3 modulo
        // 470 gives 1. The window has to be wider than the square.
        x = (x + 3) % (width() - kSquare);
        changed += square();
    } else {
        for (int i = 0; i < ballCount; ++i)
            changed += balls[i].moved(ball);
        if (withBug && nowUs >= bugDueUs) {
            // Counted on from the due time and not from now, so late wake-ups do not add up: with
            // ticks every 15.625 ms, the steps due at 60 and 120 ms happen at 62.5 and 125 ms. One
            // call makes at most one bug step.
            bugDueUs += kBugPeriodUs;
            changed += bug.moved(bugPicture);
        }
        if (gaugesEmptiedEvery > 0) {
            const bool emptied = --ticksToEmptying == 0;
            if (emptied)
                ticksToEmptying = gaugesEmptiedEvery;
            changed += gauges.stepped(emptied);
        }
    }
    if (!changed.isEmpty())
        update(changed);
}

void SpritesWindow::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    if (moves == Moves::OneSquare) {
        painter.fillRect(square(), Qt::red);
        return;
    }
    // The bars are drawn in full or not at all; most of the play's repaints need not touch the
    // panel, and the clip limits the rest.
    if (gaugesEmptiedEvery > 0 && event->region().intersects(kPanel))
        gauges.paint(painter);
    if (withBug)
        painter.drawPixmap(bug.box(bugPicture).topLeft(), bugPicture);
    // Drawn last, so the balls lie over the bug and the gauges where they meet.
    for (int i = 0; i < ballCount; ++i)
        painter.drawPixmap(balls[i].box(ball).topLeft(), ball);
}

} // namespace bench
