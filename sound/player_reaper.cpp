#include "sound/player_reaper.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace sound {

namespace {

// Readable once the process has ended (Linux 5.3 and later); -1 where
// the kernel cannot tell so.
int processFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

bool reaped(pid_t pid)
{
    int status = 0;
    pid_t got = 0;
    do
        got = ::waitpid(pid, &status, WNOHANG);
    while (got < 0 && errno == EINTR);
    return got != 0; // ended, or not ours to wait for any more
}

// Lives with the application until its process has ended.
class Reaper : public QObject {
public:
    Reaper(pid_t pid, std::chrono::milliseconds grace) : QObject(QCoreApplication::instance()), pid(pid)
    {
        fd = processFd(pid);
        if (fd >= 0) {
            ended = new QSocketNotifier(fd, QSocketNotifier::Read, this);
            connect(ended, &QSocketNotifier::activated, this, &Reaper::look);
        } else {
            // Without a process fd, a look now and then.
            poll.setInterval(std::chrono::milliseconds(20));
            connect(&poll, &QTimer::timeout, this, &Reaper::look);
            poll.start();
        }
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, this, [this] { ::kill(this->pid, SIGKILL); });
        deadline.start(grace);
    }

    // The game itself is ending: whatever is left goes now.
    ~Reaper() override
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        if (ended)
            ended->setEnabled(false);
        if (fd >= 0)
            ::close(fd);
    }

private:
    void look()
    {
        if (!reaped(pid))
            return;
        pid = -1;
        deadline.stop();
        poll.stop();
        if (ended)
            ended->setEnabled(false);
        deleteLater();
    }

    pid_t pid;
    int fd = -1;
    QSocketNotifier *ended = nullptr;
    QTimer poll;
    QTimer deadline;
};

} // namespace

void reapInBackground(pid_t pid, std::chrono::milliseconds grace)
{
    if (pid <= 0 || reaped(pid))
        return;
    if (!QCoreApplication::instance()) {
        // No event loop to come back to: the player is killed and waited for.
        ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return;
    }
    if (grace.count() <= 0)
        ::kill(pid, SIGKILL);
    new Reaper(pid, grace); // owned by the application; deletes itself once reaped
}

} // namespace sound
