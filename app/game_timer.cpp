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
    const std::int64_t period = exam::effectiveIntervalUs(timer.interval) * 1000;
    if (!running || period != periodNs)
        start(period);
}

void GameTimer::start(std::int64_t period)
{
    periodNs = period;
    running = true;
    deadlineNs = clock.nsecsElapsed() + periodNs;
    armForDeadline();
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
    const std::int64_t now = clock.nsecsElapsed();
    deadlineNs += periodNs;
    if (deadlineNs <= now)
        deadlineNs = now + periodNs; // missed ticks are dropped, not made up
    armForDeadline();
    emit ticked();
}

void GameTimer::armForDeadline()
{
    const std::int64_t remainingNs = deadlineNs - clock.nsecsElapsed();
    const std::int64_t ms = remainingNs <= 0 ? 0 : (remainingNs + 999'999) / 1'000'000;
    platformTimer.start(static_cast<int>(ms));
}

} // namespace app
