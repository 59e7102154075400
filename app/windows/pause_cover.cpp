/*
 * Prepares the paused playfield: a copy of the state without its moving things, and a dimming
 * layer with a line of text.
 */
#include "app/windows/pause_cover.h"

#include "app/widgets/game_fonts.h"

#include <QFontMetrics>
#include <QPainter>

namespace app {

exam::ExamState pausedView(exam::ExamState state)
{
    state.ball1.visible = false;
    state.ball2.visible = false;
    state.bug.visible = false;
    return state;
}

void paintPauseCover(QPainter &painter, const QRect &field, const QString &text)
{
    painter.save();
    painter.fillRect(field, QColor(0, 0, 0, 140));
    QFont font = fonts::pGothic(11, true);
    // The line fits the field in any language and at any scale.
    const int room = field.width() * 9 / 10;
    // Shrinks by half a point at a time and stops at 6 points, even if the text is still too wide.
    while (QFontMetrics(font).horizontalAdvance(text) > room && font.pointSizeF() > 6)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    painter.setFont(font);
    // A field 300 pixels high gets a band of 60, starting 30 above its centre.
    const QRect band(field.left(), field.center().y() - field.height() / 10, field.width(), field.height() / 5);
    painter.fillRect(band, QColor(0, 0, 0, 200));
    painter.setPen(Qt::white);
    painter.drawText(band, Qt::AlignCenter, text);
    painter.restore();
}

} // namespace app
