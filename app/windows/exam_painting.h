#pragma once
// The windowless controls of the examination window, painted from the
// game's state: the playfield's image boxes, the gauge bars and labels, the
// talking examiner. Each container paints its list back to front, so the
// first control of a list ends up in front.

#include "exam/exam_state.h"

#include <QPixmap>
#include <QRegion>

class QPainter;

namespace app {

struct ExamPictures {
    QPixmap title, instructorClosed, instructorOpen, levelHeading, eraseFlash, gameOver, player, ball,
        bug, ceiling, hitMark;
    static ExamPictures load();
};

// Where an image box or a shape of the state lies in its container, in pixels.
QRect imageRect(const exam::Image &image);
QRect gaugeFillRect(const exam::Shape &fill, int top);

// The playfield: balls and bug over everything, the flash over the
// ceiling, the hit mark over the player figure.
void paintPlayfield(QPainter &painter, const exam::ExamState &state, const ExamPictures &pictures);
QRegion playfieldChanges(const exam::ExamState &before, const exam::ExamState &after);

// The gauge panel: the two fills over their white bars, and the labels.
// The bars and labels never change: they are painted once, into `still`,
// at the scale of the screen, and copied from there.
void paintGauges(QPainter &painter, const exam::ExamState &state, QPixmap &still);
QRegion gaugeChanges(const exam::ExamState &before, const exam::ExamState &after);

// The examiner's panel: the closed-mouth frame over the open-mouth one.
void paintExaminer(QPainter &painter, const exam::ExamState &state, const ExamPictures &pictures);
QRegion examinerChanges(const exam::ExamState &before, const exam::ExamState &after);

} // namespace app
