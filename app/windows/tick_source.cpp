#include "app/windows/tick_source.h"

#include "app/logging/log_categories.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <optional>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace app {

std::int64_t monotonicUs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
}

namespace {

// Wakes at the first whole millisecond at or after the deadline: the event
// loop counts its waits in milliseconds.
class PlatformTimerSource final : public TickSource {
public:
    PlatformTimerSource()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, this, [this] {
            if (monotonicUs() < deadline) // the loop's clock may round down
                arm();
            else
                emit woke();
        });
    }
    std::int64_t nowUs() const override { return monotonicUs(); }
    QString describe() const override { return QStringLiteral("QTimer"); }
    void wakeAt(std::int64_t deadlineUs) override
    {
        if (timer.isActive() && deadline == deadlineUs)
            return;
        deadline = deadlineUs;
        arm();
    }
    void cancel() override { timer.stop(); }

private:
    void arm()
    {
        const std::int64_t remaining = deadline - monotonicUs();
        timer.start(remaining <= 0 ? 0 : static_cast<int>((remaining + 999) / 1000));
    }

    QTimer timer;
    std::int64_t deadline = 0;
};

#ifdef Q_OS_LINUX
// A one-shot timerfd on CLOCK_MONOTONIC, armed to an absolute deadline.
class TimerFdSource final : public TickSource {
public:
    explicit TimerFdSource(int fd) : fd(fd), notifier(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read))
    {
        connect(notifier.get(), &QSocketNotifier::activated, this, [this] {
            // The expiry count must be read, or the notifier fires forever.
            std::uint64_t expiries = 0;
            if (::read(this->fd, &expiries, sizeof expiries) == sizeof expiries && expiries > 0) {
                armedAt.reset();
                emit woke();
            }
        });
    }
    ~TimerFdSource() override
    {
        notifier.reset(); // before the descriptor it watches goes
        ::close(fd);
    }
    TimerFdSource(const TimerFdSource &) = delete;
    TimerFdSource &operator=(const TimerFdSource &) = delete;

    std::int64_t nowUs() const override { return monotonicUs(); }
    QString describe() const override { return QStringLiteral("timerfd"); }
    void wakeAt(std::int64_t deadlineUs) override
    {
        if (armedAt == deadlineUs)
            return; // a system call saved, most handlers leave the next deadline alone
        armedAt = deadlineUs;
        // An it_value of zero would disarm: the earliest moment is 1 ns.
        const std::int64_t ns = std::max<std::int64_t>(deadlineUs * 1000, 1);
        itimerspec when{};
        when.it_value.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
        when.it_value.tv_nsec = static_cast<long>(ns % 1'000'000'000);
        if (timerfd_settime(fd, TFD_TIMER_ABSTIME, &when, nullptr) != 0)
            qCWarning(lcExam, "timerfd_settime failed: %s", strerror(errno));
    }
    void cancel() override
    {
        armedAt.reset();
        const itimerspec off{};
        timerfd_settime(fd, 0, &off, nullptr); // also clears an unread expiry
    }

private:
    int fd;
    std::unique_ptr<QSocketNotifier> notifier;
    std::optional<std::int64_t> armedAt;
};
#endif

} // namespace

std::unique_ptr<TickSource> makeTickSource(TickKind kind)
{
    if (qEnvironmentVariable("POMURU_TICKS") == QLatin1String("qtimer"))
        kind = TickKind::PlatformTimer;
#ifdef Q_OS_LINUX
    if (kind == TickKind::Finest) {
        const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd >= 0)
            return std::make_unique<TimerFdSource>(fd);
        qCInfo(lcExam, "no timerfd (%s): ticks on the platform timer", strerror(errno));
    }
#endif
    return std::make_unique<PlatformTimerSource>();
}

} // namespace app
