#pragma once
// The few POSIX file operations the records store is made of, each saying
// why it failed: a lock tried for a bounded time, a bounded read that never
// waits on a fifo nor follows a link it was not asked to, a whole write to a
// file of its own renamed into place, a directory synced.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace records {

// An open file descriptor, closed when this ends.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd(fd) {}
    FileDescriptor(FileDescriptor &&other) noexcept : fd(other.release()) {}
    FileDescriptor &operator=(FileDescriptor &&other) noexcept;
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor();

    int get() const { return fd; }
    explicit operator bool() const { return fd >= 0; }
    int release();

private:
    int fd = -1;
};

// The lock file `path`, made if need be, never through a link (O_NOFOLLOW)
// nor waiting on a fifo (O_NONBLOCK), and a regular file; empty otherwise
// (errno says why: ELOOP for a link).
FileDescriptor openLockFile(const std::filesystem::path &path);

enum class Locking { Taken, Held, Failed };
// An exclusive flock on `fd`, tried without waiting and again every few
// milliseconds until `patience` is over: Held when another holder kept it.
Locking lockWithin(int fd, std::chrono::milliseconds patience);
// An flock taken without waiting on a file opened on `fd`: false when
// another holder has it.
bool tryLock(int fd);

// What a bounded read found at a path.
struct BoundedRead {
    enum class Outcome {
        Read,       // `text` holds the whole file
        Missing,    // nothing there
        NotAFile,   // a directory, a fifo, a device (or a link, unless followed)
        TooLarge,   // larger than the limit, by its size: not read at all
        Failed,     // it could not be opened or read (errno says why)
    };
    Outcome outcome = Outcome::Failed;
    std::string text;
    int error = 0; // the errno of Failed
};
enum class Links { Refused, Followed };
// A regular file's text, when it is at most `limit` bytes long (by its
// size, then by what it gives). Opened with O_NONBLOCK (a fifo is not
// waited on) and, unless `links` is Followed, O_NOFOLLOW.
BoundedRead readBounded(const std::filesystem::path &path, std::size_t limit, Links links = Links::Refused);

// Replaces `target` whole by `text`: written to a file of its own in the
// same directory ("<name>.new-<pid>-<n>", created O_CREAT|O_EXCL|O_NOFOLLOW
// with `mode`), synced, renamed over `target` and the directory synced.
// `beforeRename` runs with the new file synced. False with errno set, the
// new file removed: nothing is left behind.
bool replaceFile(const std::filesystem::path &target, const std::string &text, unsigned mode,
                 const std::function<void()> &beforeRename = {});
// Whether `name` is one replaceFile() gives its new files for `target`.
bool namedAsNewFileOf(const std::string &name, const std::string &target);
// Makes a rename in `directory` durable.
bool syncDirectory(const std::filesystem::path &directory);

} // namespace records
