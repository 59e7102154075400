#include "bench/repaint_floor_run.h"

#include "app/widgets/image_box.h"
#include "app/widgets/twips.h"
#include "app/windows/tick_source.h"
#include "assets/picture_names.h"
#include "bench/clocks.h"
#include "exam/playfield.h"

#include <QEventLoop>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>

namespace bench {

namespace {

constexpr std::int64_t kPeriodUs = 15625;   // the balls' tick
constexpr std::int64_t kBugPeriodUs = 60000; // the bug's
constexpr int kSquare = 32;                 // the one-square floor's square, a ball's size
constexpr QSize kWindow(502, 365);          // the examination window's client area

// One sprite of the play: a picture at a place in twips, moved by a step
// each of its ticks and turned at the playfield's walls, as the balls are.
struct Sprite {
    int left, top, dx, dy;
    QRect box(const QPixmap &picture) const
    {
        return {app::twipsPoint(left, top), picture.deviceIndependentSize().toSize()};
    }
    void step()
    {
        if (left + dx > exam::kWallRight || left + dx < exam::kWallLeft)
            dx = -dx;
        if (top + dy > exam::kWallBottom || top + dy < exam::kWallTop)
            dy = -dy;
        left += dx;
        top += dy;
    }
};

// The floor's window: either one square moved, or the play's sprites (two
// balls and the bug, the game's own pictures) moved at the play's paces:
// the balls every tick, the bug every 60 ms, what one wake-up moved
// repainted at once, its old and its new places, over a white field.
class FloorWindow : public QWidget {
public:
    explicit FloorWindow(bool sprites)
        : sprites(sprites), ball(app::loadPicture(pictures::kBall)), bugPicture(app::loadPicture(pictures::kBug))
    {
    }

    void step(std::int64_t nowUs)
    {
        QRegion changed;
        if (!sprites) {
            changed += square();
            x = (x + 3) % (width() - kSquare);
            changed += square();
        } else {
            for (Sprite &b : balls) {
                changed += b.box(ball);
                b.step();
                changed += b.box(ball);
            }
            if (nowUs >= bugDueUs) {
                bugDueUs += kBugPeriodUs;
                changed += bug.box(bugPicture);
                bug.step();
                changed += bug.box(bugPicture);
            }
        }
        update(changed);
    }
    void startAt(std::int64_t nowUs) { bugDueUs = nowUs + kBugPeriodUs; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
        if (!sprites) {
            painter.fillRect(square(), Qt::red);
            return;
        }
        painter.drawPixmap(bug.box(bugPicture).topLeft(), bugPicture);
        for (const Sprite &b : balls)
            painter.drawPixmap(b.box(ball).topLeft(), ball);
    }

private:
    QRect square() const { return {x, 100, kSquare, kSquare}; }
    bool sprites;
    int x = 0;
    QPixmap ball, bugPicture;
    std::array<Sprite, 2> balls{{{exam::kBall1StartLeft, exam::kBallStartTop, exam::kBallStep, -exam::kBallStep},
                                 {exam::kBall2StartLeft, exam::kBallStartTop, -exam::kBallStep, -exam::kBallStep}}};
    Sprite bug{0, exam::kBugStingLine, exam::kBugStep, 0};
    std::int64_t bugDueUs = 0;
};

std::vector<double> sliceCpu(double seconds, int slices)
{
    std::vector<double> percent;
    const double slice = seconds / slices;
    for (int i = 0; i < slices; ++i) {
        const std::int64_t cpu = processCpuNs();
        const std::int64_t start = steadyNs();
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(slice * 1000), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        percent.push_back(100.0 * static_cast<double>(processCpuNs() - cpu) / static_cast<double>(steadyNs() - start));
    }
    return percent;
}

enum class Moves { Nothing, OneSquare, Sprites };

std::vector<double> runFloor(Moves moves, double seconds, int slices)
{
    FloorWindow window(moves == Moves::Sprites);
    window.resize(kWindow);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {};
    const std::unique_ptr<app::TickSource> ticks = app::makeTickSource();
    std::int64_t deadline = ticks->nowUs() + kPeriodUs;
    window.startAt(ticks->nowUs());
    QObject::connect(ticks.get(), &app::TickSource::woke, &window, [&] {
        if (moves != Moves::Nothing)
            window.step(ticks->nowUs());
        deadline += kPeriodUs;
        ticks->wakeAt(deadline);
    });
    ticks->wakeAt(deadline);
    QTest::qWait(200); // settle
    std::vector<double> percent = sliceCpu(seconds, slices);
    ticks->cancel();
    return percent;
}

} // namespace

RepaintFloorFigures measureRepaintFloor(double seconds, int slices)
{
    return {runFloor(Moves::Nothing, seconds, slices), runFloor(Moves::OneSquare, seconds, slices),
            runFloor(Moves::Sprites, seconds, slices)};
}

} // namespace bench
