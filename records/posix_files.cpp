#include "records/posix_files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace records {

namespace {

int retried(int (*call)(int, int), int fd, int arg)
{
    int result = 0;
    do {
        result = call(fd, arg);
    } while (result < 0 && errno == EINTR);
    return result;
}

int openRetried(const char *path, int flags, mode_t mode = 0)
{
    int fd = -1;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) noexcept
{
    if (this != &other) {
        if (fd >= 0)
            ::close(fd);
        fd = other.release();
    }
    return *this;
}

FileDescriptor::~FileDescriptor()
{
    if (fd >= 0)
        ::close(fd);
}

int FileDescriptor::release()
{
    const int held = fd;
    fd = -1;
    return held;
}

std::string failure(const std::string &what, const std::filesystem::path &path)
{
    return what + " " + path.string() + ": " + std::strerror(errno);
}

FileDescriptor lockExclusive(const std::filesystem::path &path)
{
    FileDescriptor fd(openRetried(path.c_str(), O_RDWR | O_CREAT, 0644));
    if (!fd || retried(::flock, fd.get(), LOCK_EX) < 0)
        return {};
    return fd;
}

bool tryLock(int fd) { return retried(::flock, fd, LOCK_EX | LOCK_NB) == 0; }

std::optional<std::string> readBounded(const std::filesystem::path &path, std::size_t limit)
{
    // O_NONBLOCK: a fifo put in the file's place is not waited on.
    FileDescriptor fd(openRetried(path.c_str(), O_RDONLY | O_NONBLOCK));
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) < 0)
        return std::nullopt;
    if (!S_ISREG(info.st_mode)) {
        errno = EISDIR;
        return std::nullopt;
    }
    std::string text(limit + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return text;
}

bool writeSynced(const std::filesystem::path &path, const std::string &text)
{
    FileDescriptor fd(openRetried(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
    if (!fd)
        return false;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd.get(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd.get()) < 0)
        return false;
    return ::close(fd.release()) == 0;
}

bool syncDirectory(const std::filesystem::path &directory)
{
    FileDescriptor fd(openRetried(directory.c_str(), O_RDONLY | O_DIRECTORY));
    return fd && ::fsync(fd.get()) == 0;
}

} // namespace records
