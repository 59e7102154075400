// A slow disk for the tests, preloaded (LD_PRELOAD): every fsync, fdatasync
// and rename waits POMURU_SLOW_DISK_MS milliseconds (500 when unset) before
// it is done, as on a network home or a slow card. Nothing else changes.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>

namespace {

void waitAsTheDiskDoes()
{
    const char *set = std::getenv("POMURU_SLOW_DISK_MS");
    const long ms = set ? std::strtol(set, nullptr, 10) : 500;
    timespec left{ms / 1000, (ms % 1000) * 1'000'000};
    const int saved = errno;
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
    errno = saved;
}

template <typename F> F real(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int fsync(int fd)
{
    static const auto next = real<int (*)(int)>("fsync");
    waitAsTheDiskDoes();
    return next(fd);
}

int fdatasync(int fd)
{
    static const auto next = real<int (*)(int)>("fdatasync");
    waitAsTheDiskDoes();
    return next(fd);
}

int rename(const char *from, const char *to)
{
    static const auto next = real<int (*)(const char *, const char *)>("rename");
    waitAsTheDiskDoes();
    return next(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    static const auto next = real<int (*)(int, const char *, int, const char *)>("renameat");
    waitAsTheDiskDoes();
    return next(fromDir, from, toDir, to);
}

} // extern "C"
