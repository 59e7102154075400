#include "bench/sprites_window.h"

#include "app/widgets/image_box.h"
#include "app/widgets/twips.h"
#include "assets/picture_names.h"
#include "exam/playfield.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>

namespace bench {

SpritesWindow::SpritesWindow(Moves moves, int balls, bool withBug)
    : moves(moves), ballCount(std::clamp(balls, 1, 2)), withBug(withBug), ball(app::loadPicture(pictures::kBall)),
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
        x = (x + 3) % (width() - kSquare);
        changed += square();
    } else {
        for (int i = 0; i < ballCount; ++i)
            changed += balls[i].moved(ball);
        if (withBug && nowUs >= bugDueUs) {
            bugDueUs += kBugPeriodUs;
            changed += bug.moved(bugPicture);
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
    if (withBug)
        painter.drawPixmap(bug.box(bugPicture).topLeft(), bugPicture);
    for (int i = 0; i < ballCount; ++i)
        painter.drawPixmap(balls[i].box(ball).topLeft(), ball);
}

} // namespace bench
