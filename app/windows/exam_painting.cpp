#include "app/windows/exam_painting.h"

#include "app/widgets/game_fonts.h"
#include "app/widgets/image_box.h"
#include "app/widgets/twips.h"
#include "assets/picture_names.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <utility>

namespace app {

ExamPictures ExamPictures::load()
{
    // The values fill the struct in the order its members are declared. All are QPixmaps, so a
    // swapped pair would still compile and show the wrong picture.
    return {loadPicture(pictures::kTitle),        loadPicture(pictures::kInstructorClosed),
            loadPicture(pictures::kInstructorOpen), loadPicture(pictures::kLevelHeading),
            loadPicture(pictures::kEraseFlash),   loadPicture(pictures::kGameOver),
            loadPicture(pictures::kPlayer),       loadPicture(pictures::kBall),
            loadPicture(pictures::kBug),          loadPicture(pictures::kCeiling),
            loadPicture(pictures::kHitMark)};
}

// Position and size are rounded separately, so a box keeps its pixel size as it moves: a left of
// 22 twips gives pixel 1, 23 gives pixel 2.
QRect imageRect(const exam::Image &image)
{
    return twipsRect(image.left, image.top, image.width, image.height);
}

namespace {

// The gauge panel's rows, in twips: the P.K. row at the top, the DEL row
// below it; each row a label at the left and a bar from kBarLeft on.
constexpr int kRowHeight = 255;
constexpr int kPkRowTop = 0;
constexpr int kDelRowTop = 360;
constexpr int kBarLeft = 720;
constexpr int kPkBarWidth = 2535;  // Shape1
// Rounds to 168 pixels against the P.K. bar's 169.
constexpr int kDelBarWidth = 2527; // Shape2
constexpr int kPkLabelWidth = 615;
constexpr int kDelLabelWidth = 735;

const QColor kPkFill(255, 0, 0);
const QColor kDelFill(0, 0, 255);

} // namespace

// A width under 8 twips rounds to no pixels, and paintShape then draws nothing.
QRect gaugeFillRect(const exam::Shape &fill, int top)
{
    return twipsRect(kBarLeft, top, fill.width, kRowHeight);
}

namespace {

// Pointers to members let one entry pick its box out of whichever state is handed in, so painting
// and comparing run over the same table.
struct PlayfieldImage {
    exam::Image exam::ExamState::*box;
    QPixmap ExamPictures::*picture;
    Fit fit;
};

// Back to front: the list of the playfield's controls read from its end.
constexpr std::array<PlayfieldImage, 8> kPlayfieldBackToFront{{
    {&exam::ExamState::examinee, &ExamPictures::player, Fit::Natural},
    {&exam::ExamState::failureBanner, &ExamPictures::gameOver, Fit::Stretch},
    {&exam::ExamState::hitMark, &ExamPictures::hitMark, Fit::Natural},
    {&exam::ExamState::ceiling, &ExamPictures::ceiling, Fit::Stretch},
    {&exam::ExamState::eraseFlash, &ExamPictures::eraseFlash, Fit::Stretch},
    {&exam::ExamState::bug, &ExamPictures::bug, Fit::Natural},
    {&exam::ExamState::ball1, &ExamPictures::ball, Fit::Natural},
    {&exam::ExamState::ball2, &ExamPictures::ball, Fit::Natural},
}};

// A box that moves a step repaints the one rectangle it swept (its old and
// new places overlap, and the corners between them are a few pixels): one
// rectangle to clip to, paint and send where their union would be three.
// Places apart, a jump, are repainted each alone. A step too small to
// reach the next pixel (the bug's 5 twips, a third of one) repaints nothing.
void addChange(QRegion &region, const exam::Image &before, const exam::Image &after)
{
    const QRect was = before.visible ? imageRect(before) : QRect();
    const QRect is = after.visible ? imageRect(after) : QRect();
    if (was == is)
        return;
    if (was.intersects(is))
        region += was.united(is);
    else
        region += QRegion(was) + is;
}

// A rectangle shape: its border inside its bounds, one pixel wide.
void paintShape(QPainter &painter, const QRect &bounds, const QColor &fill, const QColor &border)
{
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return;
    painter.fillRect(bounds, fill);
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws drawRect's right and bottom lines just outside the rectangle given,
    // hence the shrinking by one.
    painter.drawRect(bounds.adjusted(0, 0, -1, -1));
}

void paintLabel(QPainter &painter, const QRect &bounds, const QString &caption)
{
    painter.fillRect(bounds, Qt::black);
    painter.setPen(Qt::white);
    painter.setFont(fonts::pGothic(9, true, true));
    painter.drawText(bounds, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
}

const QColor kWindowColour(255, 255, 255);
const QColor kWindowText(0, 0, 0);

} // namespace

void paintPlayfield(QPainter &painter, const exam::ExamState &state, const ExamPictures &pictures)
{
    // A tick repaints a ball's old and new place; the images elsewhere need
    // no clipping and drawing at all.
    const QRect repainted = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() : painter.window();
    for (const PlayfieldImage &entry : kPlayfieldBackToFront) {
        const exam::Image &image = state.*entry.box;
        const QRect box = imageRect(image);
        // The bounding rectangle is a coarse test: an image inside it but outside the actual
        // region is still drawn, and the painter's clip cuts it.
        if (image.visible && box.intersects(repainted))
            drawImageBox(painter, pictures.*entry.picture, box, entry.fit);
    }
}

QRegion playfieldChanges(const exam::ExamState &before, const exam::ExamState &after)
{
    QRegion region;
    for (const PlayfieldImage &entry : kPlayfieldBackToFront)
        addChange(region, before.*entry.box, after.*entry.box);
    return region;
}

void paintGauges(QPainter &painter, const exam::ExamState &state, QPixmap &still)
{
    const QRect panel = painter.window();
    const qreal scale = painter.device()->devicePixelRatioF();
    if (still.isNull() || still.devicePixelRatio() != scale || still.deviceIndependentSize() != panel.size()) {
        still = QPixmap(panel.size() * scale);
        still.setDevicePixelRatio(scale);
        still.fill(Qt::transparent);
        QPainter once(&still);
        paintShape(once, twipsRect(kBarLeft, kPkRowTop, kPkBarWidth, kRowHeight), kWindowColour,
                   kWindowText); // Shape1
        paintLabel(once, twipsRect(0, kPkRowTop, kPkLabelWidth, kRowHeight), QStringLiteral("Ｐ．Ｋ．"));
        paintLabel(once, twipsRect(0, kDelRowTop, kDelLabelWidth, kRowHeight), QStringLiteral("ＤＥＬ"));
        paintShape(once, twipsRect(kBarLeft, kDelRowTop, kDelBarWidth, kRowHeight), kWindowColour,
                   kWindowText); // Shape2
    }
    painter.drawPixmap(panel.topLeft(), still);
    paintShape(painter, gaugeFillRect(state.pkGauge, kPkRowTop), kPkFill, kWindowText); // P.K.
    paintShape(painter, gaugeFillRect(state.delGauge, kDelRowTop), kDelFill, kDelFill);  // DEL
}

namespace {

// A fill that grows or shrinks changes only between its old and its new
// right edge (the border moves); its left edge, top and bottom stay.
QRegion fillChange(const QRect &before, const QRect &after)
{
    if (before.isEmpty() || after.isEmpty() || before.left() != after.left())
        return QRegion(before) + after;
    // Widths that differ by less than a pixel can land on the same edge: 150 and 155 twips both
    // give 10 pixels.
    if (before.right() == after.right())
        return {};
    // The old edge is included because its border column must become fill, or bar when shrinking.
    // Growing from 10 to 20 pixels moves the right edge from 57 to 67, so columns 57 to 67 are
    // repainted.
    return QRect(QPoint(std::min(before.right(), after.right()), after.top()),
                 QPoint(std::max(before.right(), after.right()), after.bottom()));
}

} // namespace

QRegion gaugeChanges(const exam::ExamState &before, const exam::ExamState &after)
{
    QRegion region;
    if (before.pkGauge != after.pkGauge)
        region += fillChange(gaugeFillRect(before.pkGauge, kPkRowTop), gaugeFillRect(after.pkGauge, kPkRowTop));
    if (before.delGauge != after.delGauge)
        region += fillChange(gaugeFillRect(before.delGauge, kDelRowTop), gaugeFillRect(after.delGauge, kDelRowTop));
    return region;
}

void paintExaminer(QPainter &painter, const exam::ExamState &state, const ExamPictures &pictures)
{
    if (state.examinerMouthOpen.visible)
        drawImageBox(painter, pictures.instructorOpen, imageRect(state.examinerMouthOpen), Fit::Natural);
    if (state.examinerMouthClosed.visible)
        drawImageBox(painter, pictures.instructorClosed, imageRect(state.examinerMouthClosed), Fit::Natural);
}

QRegion examinerChanges(const exam::ExamState &before, const exam::ExamState &after)
{
    QRegion region;
    // Each frame is compared on its own, so a swap marks the box of the hidden one as well as the
    // shown one.
    addChange(region, before.examinerMouthOpen, after.examinerMouthOpen);
    addChange(region, before.examinerMouthClosed, after.examinerMouthClosed);
    return region;
}

} // namespace app
