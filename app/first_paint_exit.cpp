#include "app/first_paint_exit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace app {

namespace {

class FirstPaintExit : public QObject {
public:
    explicit FirstPaintExit(QCoreApplication *application) : QObject(application)
    {
        application->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!seen && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow()) {
            seen = true;
            // Queued: runs once this paint and the flush after it are done.
            QMetaObject::invokeMethod(this, [] { report(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static void report()
    {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("first-paint %lld %ld\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                    usage.ru_maxrss);
        std::fflush(stdout);
        // At once: the splash's own pause would otherwise hold the end.
        std::_Exit(0);
    }

    bool seen = false;
};

} // namespace

bool exitAfterSplashRequested()
{
    return qEnvironmentVariableIsSet("POMURU_BENCH_EXIT_AFTER_SPLASH");
}

void exitAfterFirstPaint()
{
    new FirstPaintExit(QCoreApplication::instance()); // the application owns it
}

} // namespace app
