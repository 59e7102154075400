#pragma once
// The game's one wake-up: the window arms it for the next timer deadline
// and handles what is due when it wakes. Deadlines are moments of the
// monotonic clock in microseconds, so 64 Hz ticks come 15.625 ms apart and
// never drift.
//
// On Linux the wake-up is a timerfd, one-shot at an absolute deadline, which
// wakes to the microsecond. Elsewhere, or when asked, a QTimer wakes at the
// first whole millisecond at or after the deadline.

#include "exam/session_clock.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class QSocketNotifier;

namespace app {

// The clock the examination's session runs on, and its wake-up.
class TickSource : public QObject, public exam::SessionClock {
    Q_OBJECT
public:
    using QObject::QObject;

    // Replaces any armed wake-up; a deadline that has passed wakes at once.
    virtual void wakeAt(std::int64_t deadlineUs) = 0;
    virtual void cancel() = 0;
    virtual QString describe() const = 0;

signals:
    void woke();
};

enum class TickKind {
    Finest,        // a timerfd where there is one, else the platform timer
    PlatformTimer, // always the QTimer
};

// POMURU_TICKS=qtimer in the environment asks for the platform timer too.
std::unique_ptr<TickSource> makeTickSource(TickKind kind = TickKind::Finest);

std::int64_t monotonicUs();

} // namespace app
