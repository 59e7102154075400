// pomuru-bench-sprites BALLS [BUG [DEFLECT]]: the Qt floor of the play, a
// process of its own so that it can be counted beside the game in the same
// slices. A bare window of the examination window's size moves BALLS balls
// (1 or 2), unless BUG is 0 the bug, and if DEFLECT is given and not 0 the
// two gauge bars with P.K. emptied each DEFLECT ticks, at the play's paces
// (bench/sprites_window.h) on the game's tick source, its repaints sent as
// the game sends them, until it is ended.

#include "app/platform/repaint_transfer.h"
#include "app/windows/tick_source.h"
#include "bench/sprites_window.h"

#include <QApplication>

#include <cstdlib>
#include <memory>

int main(int argc, char **argv)
{
    app::sendRepaintsOverTheConnection();
    QApplication application(argc, argv);
    const int balls = argc > 1 ? std::atoi(argv[1]) : 2;
    const bool bug = argc <= 2 || std::atoi(argv[2]) != 0;
    const int deflectEvery = argc > 3 ? std::atoi(argv[3]) : 0;
    bench::SpritesWindow window(bench::SpritesWindow::Moves::Sprites, balls, bug, deflectEvery);
    window.setWindowTitle(QStringLiteral("pomuru-bench-sprites"));
    window.resize(502, 365);
    window.show();

    constexpr std::int64_t kPeriodUs = 15625;
    const std::unique_ptr<app::TickSource> ticks = app::makeTickSource();
    std::int64_t deadline = ticks->nowUs() + kPeriodUs;
    window.startAt(ticks->nowUs());
    QObject::connect(ticks.get(), &app::TickSource::woke, &window, [&] {
        window.step(ticks->nowUs());
        deadline += kPeriodUs;
        ticks->wakeAt(deadline);
    });
    ticks->wakeAt(deadline);
    return QApplication::exec();
}
