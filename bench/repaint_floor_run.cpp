/*
 * Runs the same bare window twice, first only woken and then also moving a square, and returns
 * each run's CPU share per slice. The tick source re-arms itself from its own wake-up, while
 * sliceCpu runs the event loop in which those wake-ups and repaints are handled.
 */
#include "bench/repaint_floor_run.h"

#include "app/windows/tick_source.h"
#include "bench/clocks.h"

#include <QEventLoop>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace bench {

namespace {

constexpr std::int64_t kPeriodUs = 15625;
constexpr int kSquare = 32; // a ball's picture
constexpr QSize kWindow(502, 365); // the examination window's client area

class FloorWindow : public QWidget {
public:
    void step()
    {
        const QRect before = square();
        // At a width of 502 the remainder is by 470, so x stays within 0..469 and the square
        // inside the window. The step from 468 wraps to 1, and that one update covers nearly the
        // full width.
        x = (x + 3) % (width() - kSquare);
        update(before.united(square()));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.fillRect(square(), Qt::red);
    }

private:
    QRect square() const { return {x, 100, kSquare, kSquare}; }
    int x = 0;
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
        // Divides by the time that really passed, so a late quit does not distort the share: 50 ms
        // of CPU over 10 s is 0.5.
        percent.push_back(100.0 * static_cast<double>(processCpuNs() - cpu) / static_cast<double>(steadyNs() - start));
    }
    return percent;
}

std::vector<double> runFloor(bool repaint, double seconds, int slices)
{
    FloorWindow window;
    window.resize(kWindow);
    window.show();
    // An empty result stands for a window that never got exposed.
    if (!QTest::qWaitForWindowExposed(&window))
        return {};
    const std::unique_ptr<app::TickSource> ticks = app::makeTickSource();
    std::int64_t deadline = ticks->nowUs() + kPeriodUs;
    QObject::connect(ticks.get(), &app::TickSource::woke, &window, [&] {
        if (repaint)
            window.step();
        // Counts from the previous deadline and not from now, so one late wake-up does not shift
        // all that follow.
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
    // Braced initialisers are evaluated in order, so the two runs follow one another and never
    // overlap.
    return {runFloor(false, seconds, slices), runFloor(true, seconds, slices)};
}

} // namespace bench
