#pragma once
// The few POSIX file operations the records store is made of, each saying
// why it failed: a lock held while it lives, a bounded read, a whole write
// made durable, a directory synced.

#include <cstddef>
#include <filesystem>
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

// What went wrong, for the one line the player reads: "cannot write X: why".
std::string failure(const std::string &what, const std::filesystem::path &path);

// An exclusive flock on `path` (made if need be), waiting for it; empty
// when the file cannot be opened or locked (errno says why).
FileDescriptor lockExclusive(const std::filesystem::path &path);
// An flock taken without waiting on a file opened on `fd`: false when
// another holder has it.
bool tryLock(int fd);

// A regular file's text, at most `limit` bytes and one more to show it is
// longer; none when it cannot be read (errno says why).
std::optional<std::string> readBounded(const std::filesystem::path &path, std::size_t limit);

// Writes `text` whole to `path` and syncs it; false with errno set.
bool writeSynced(const std::filesystem::path &path, const std::string &text);
// Makes a rename in `directory` durable.
bool syncDirectory(const std::filesystem::path &directory);

} // namespace records
