/*
 * Carries a termination signal from its handler to the event loop. The handler writes the signal's
 * number into one end of a socket pair, and a notifier on the other end calls take(). That puts
 * the default actions back and emits endAsked(). The pair must exist before the handler is
 * installed.
 */
#include "app/platform/end_signals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace app::platform {

namespace {

constexpr std::array kEndSignals{SIGTERM, SIGHUP, SIGINT};

int writeEnd = -1; // the handler's end of the pipe, one for the process

void restoreDefaults()
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : kEndSignals)
        ::sigaction(signal, &action, nullptr);
}

// Can interrupt any code, so it keeps to write(), which is async-signal-safe, and puts errno back
// as it was.
extern "C" void onEndSignal(int signal)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

EndSignals::EndSignals(QObject *parent) : QObject(parent)
{
    int ends[2];
    if (writeEnd >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0)
        return; // the signals keep their default: the game ends at once
    readEnd = ends[0];
    writeEnd = ends[1];
    notifier = std::make_unique<QSocketNotifier>(readEnd, QSocketNotifier::Read);
    connect(notifier.get(), &QSocketNotifier::activated, this, &EndSignals::take);
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kEndSignals)
        ::sigaction(signal, &action, nullptr);
}

EndSignals::~EndSignals()
{
    if (readEnd < 0)
        return;
    // The handler goes before the descriptors close, or a late signal would write to a closed one.
    restoreDefaults();
    notifier.reset();
    ::close(readEnd);
    ::close(writeEnd);
    writeEnd = -1;
}

void EndSignals::take()
{
    unsigned char byte = 0;
    int signal = 0;
    // The non-blocking read takes every waiting byte and the last one wins: SIGINT, then SIGTERM,
    // gives 15.
    while (::read(readEnd, &byte, 1) == 1)
        signal = byte;
    if (signal == 0)
        return;
    // Once: a second signal ends the game at once, should this way hang.
    restoreDefaults();
    notifier->setEnabled(false);
    emit endAsked(signal);
}

} // namespace app::platform
