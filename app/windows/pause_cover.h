#pragma once
// How the playfield looks while the player has paused: the balls and the
// bug are not shown, so a pause gives no time to plan the next move, and
// the field is dimmed under a line that says how to go on.

#include "exam/exam_state.h"

#include <QString>

class QPainter;
class QRect;

namespace app {

// The state as the paused playfield shows it: the things that move hidden.
exam::ExamState pausedView(exam::ExamState state);

// Dims `field` and writes `text` across its middle.
void paintPauseCover(QPainter &painter, const QRect &field, const QString &text);

} // namespace app
