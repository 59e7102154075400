/*
 * Wraps POSIX calls for locking, reading and replacing files, repeating open, read, write and
 * flock when a signal interrupts them. Descriptors are held in FileDescriptor, so early returns
 * close them too. Files are opened first and examined through the descriptor, so what is checked
 * is what is then used. replaceFile() builds the new text under a name of its own and puts it in
 * place by a rename, so a reader of the target finds the old text or the new, not a part.
 */
#include "records/posix_files.h"

#include <atomic>
#include <cstdint>
#include <random>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace records {

namespace {

// O_CLOEXEC goes on every open here, so a program started by exec does not inherit the descriptor,
// nor a lock held through it.
int openRetried(const char *path, int flags, mode_t mode = 0)
{
    int fd = -1;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool writeWhole(int fd, const std::string &text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // A write may take fewer bytes than asked; the loop goes on from the first byte not yet
        // taken.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// One number for each new file a process makes, from a start no one can
// foresee: with its pid a name no other writer uses, and none a link put
// in its way has taken.
std::atomic<std::uint64_t> newFileNumber{std::random_device{}() | (std::uint64_t{std::random_device{}()} << 32)};

} // namespace

FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) noexcept
{
    // Without this test a move onto itself would close the descriptor and then keep its number.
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
    // The caller owns the descriptor from here on; with -1 left behind, the destructor does not
    // close it as well.
    fd = -1;
    return held;
}

FileDescriptor openLockFile(const std::filesystem::path &path)
{
    FileDescriptor fd(openRetried(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0644));
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) < 0)
        return {};
    if (!S_ISREG(info.st_mode)) {
        // fstat() succeeded and set no reason, so one is given for the caller to read.
        errno = EINVAL;
        return {};
    }
    return fd;
}

// False comes for any failure, not just a lock held elsewhere; lockWithin() tells them apart by
// errno straight after the call.
bool tryLock(int fd)
{
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result < 0 && errno == EINTR);
    return result == 0;
}

Locking lockWithin(int fd, std::chrono::milliseconds patience)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + patience;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (tryLock(fd))
            return Locking::Taken;
        if (errno != EWOULDBLOCK)
            return Locking::Failed;
        // Tested after a try, so a patience of 0 still tries once.
        if (Clock::now() >= end)
            return Locking::Held;
        std::this_thread::sleep_for(pause);
        // The pauses run 1, 2, 4, 8, 16, 16 ms. They are not cut to the time left: with a patience
        // of 20 ms the tries fall at about 0, 1, 3, 7, 15 and 31 ms, and only then is it Held.
        pause = std::min(pause * 2, std::chrono::milliseconds(16));
    }
}

BoundedRead readBounded(const std::filesystem::path &path, std::size_t limit, Links links)
{
    const int noFollow = links == Links::Refused ? O_NOFOLLOW : 0;
    FileDescriptor fd(openRetried(path.c_str(), O_RDONLY | O_NONBLOCK | noFollow));
    if (!fd && errno == ENOENT)
        return {BoundedRead::Outcome::Missing, {}, ENOENT};
    // ELOOP is how open reports a link refused by O_NOFOLLOW; with links followed it means a chain
    // of them that does not resolve.
    if (!fd && errno == ELOOP)
        return {BoundedRead::Outcome::NotAFile, {}, ELOOP};
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) < 0)
        return {BoundedRead::Outcome::Failed, {}, errno};
    if (!S_ISREG(info.st_mode))
        return {BoundedRead::Outcome::NotAFile, {}, 0};
    if (static_cast<std::uintmax_t>(info.st_size) > limit)
        return {BoundedRead::Outcome::TooLarge, {}, 0};
    // One byte more than the limit shows a file that grew meanwhile.
    std::string text(limit + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {BoundedRead::Outcome::Failed, {}, errno};
        // The end of the file, which may come sooner than st_size said; the text is cut below to
        // what was read.
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got > limit)
        return {BoundedRead::Outcome::TooLarge, {}, 0};
    text.resize(got);
    return {BoundedRead::Outcome::Read, std::move(text), 0};
}

bool namedAsNewFileOf(const std::string &name, const std::string &target)
{
    const std::string prefix = target + ".new-";
    // A name that is the prefix alone stops here, so the last line can index the character after
    // it.
    if (!name.starts_with(prefix) || name.size() == prefix.size())
        return false;
    int dashes = 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] == '-')
            ++dashes;
        else if (name[i] < '0' || name[i] > '9')
            return false;
    }
    // For the target "book", "book.new-12-7" passes; "book.new-12", "book.new--7", "book.new-12-"
    // and "book.new-1-2-3" do not.
    return dashes == 1 && name.back() != '-' && name[prefix.size()] != '-';
}

bool replaceFile(const std::filesystem::path &target, const std::string &text, unsigned mode,
                 const std::function<void()> &beforeRename)
{
    const std::filesystem::path directory = target.parent_path();
    std::filesystem::path next;
    FileDescriptor fd;
    for (int tries = 0; tries < 16 && !fd; ++tries) {
        // The step is made odd, so it is not 0 and the next try gets another number.
        next = directory / (target.filename().string() + ".new-" + std::to_string(::getpid()) + "-"
                            + std::to_string(newFileNumber.fetch_add(std::random_device{}() | 1u)));
        fd = FileDescriptor(
            openRetried(next.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, static_cast<mode_t>(mode)));
        // Only a name already taken is worth another try; other errors would meet the next name as
        // well.
        if (!fd && errno != EEXIST)
            return false;
    }
    if (!fd)
        return false;
    // Synced before the rename, or a crash could leave the target's name on a file whose text
    // never reached the disk. release() hands the descriptor to close(), whose result counts too,
    // and keeps the destructor from closing it again.
    const bool written = writeWhole(fd.get(), text) && ::fsync(fd.get()) == 0 && ::close(fd.release()) == 0;
    if (written && beforeRename)
        beforeRename();
    if (!written || ::rename(next.c_str(), target.c_str()) < 0) {
        // unlink() may set errno itself, so the first reason is kept and put back.
        const int why = errno;
        ::unlink(next.c_str());
        errno = why;
        return false;
    }
    // The target has its new text by now: false from here means that the rename may not outlast a
    // crash, not that the old text stands.
    return syncDirectory(directory);
}

bool syncDirectory(const std::filesystem::path &directory)
{
    FileDescriptor fd(openRetried(directory.c_str(), O_RDONLY | O_DIRECTORY));
    return fd && ::fsync(fd.get()) == 0;
}

} // namespace records
