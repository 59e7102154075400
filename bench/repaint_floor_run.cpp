/*
 * Measures the CPU share of a bare window woken at the balls' pace, in three runs that differ in
 * what each wake-up moves. Each run opens its own window and tick source, lets them settle, and
 * samples the whole process in slices while an event loop delivers the wake-ups.
 */
#include "bench/repaint_floor_run.h"

#include "app/windows/tick_source.h"
#include "bench/clocks.h"
#include "bench/sprites_window.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <memory>

namespace bench {

namespace {

constexpr std::int64_t kPeriodUs = 15625; // the balls' tick
constexpr QSize kWindow(502, 365);         // the examination window's client area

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
    // For Nothing the window is still made with one square, but step() is not called on it.
    SpritesWindow window(moves == Moves::Sprites ? SpritesWindow::Moves::Sprites : SpritesWindow::Moves::OneSquare);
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
        // Stepping from the old deadline, not from now, keeps a late wake-up from shifting the
        // ones after it.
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

// Braced initialisers run left to right, so the windows open one after another. A run whose window
// was not exposed gives an empty list.
RepaintFloorFigures measureRepaintFloor(double seconds, int slices)
{
    return {runFloor(Moves::Nothing, seconds, slices), runFloor(Moves::OneSquare, seconds, slices),
            runFloor(Moves::Sprites, seconds, slices)};
}

} // namespace bench
