/*
 * Ticks by a single-shot timer that is re-armed for each deadline the schedule gives, so lateness
 * in one tick need not add up over the next.
 */
#include "game_timer.h"

#include "timer_pacing.h"

namespace app {

GameTimer::GameTimer(QObject *parent, const QString &name) : QObject(parent)
{
    setObjectName(name);
    platformTimer.setTimerType(Qt::PreciseTimer);
    platformTimer.setSingleShot(true);
    connect(&platformTimer, &QTimer::timeout, this, &GameTimer::expire);
    clock.start();
}

void GameTimer::follow(const exam::Timer &timer)
{
    if (!timer.enabled) {
        stop();
        return;
    }
    // Microseconds to nanoseconds: 64 ticks a second is 15625 us, or 15625000 ns.
    const std::int64_t period = exam::effectiveIntervalUs(timer.interval) * 1000;
    // An unchanged period must not restart, or frequent calls would keep pushing the tick away.
    if (running && period == schedule.periodNs())
        return;
    running = true;
    schedule.start(period, clock.nsecsElapsed());
    arm();
}

void GameTimer::stop()
{
    running = false;
    platformTimer.stop();
}

void GameTimer::expire()
{
    if (!running)
        return;
    // Re-armed before the signal, so a handler that calls stop() or follow() has the last word.
    schedule.ticked(clock.nsecsElapsed());
    arm();
    emit ticked();
}

void GameTimer::arm()
{
    platformTimer.start(schedule.msUntilDeadline(clock.nsecsElapsed()));
}

} // namespace app
