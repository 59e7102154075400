#pragma once
// One timer of the examination window. It follows the state's Enabled and
// Interval after every handler and ticks on a TickSchedule: the interval 1
// runs at 64 ticks a second on average. A tick that fell due while the game
// was busy is delivered once, late; ticks never pile up.

#include "exam_state.h"
#include "tick_schedule.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>

namespace app {

class GameTimer : public QObject {
    Q_OBJECT
public:
    GameTimer(QObject *parent, const QString &name);

    // Runs, or not, as the state's timer says. A running timer whose
    // interval changes starts its period again, as a new timer would.
    void follow(const exam::Timer &timer);
    void stop();

    bool isRunning() const { return running; }
    std::int64_t periodUs() const { return schedule.periodNs() / 1000; }

    // The due tick: what the platform's timer runs, and what a test runs
    // to tick the game without waiting.
    void expire();

signals:
    void ticked();

private:
    void arm();

    QTimer platformTimer;
    QElapsedTimer clock;
    TickSchedule schedule;
    bool running = false;
};

} // namespace app
