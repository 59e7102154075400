#include "record/recording_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace record {

namespace {

ReadResult refused(std::string reason)
{
    ReadResult result;
    result.error = RecordingError{0, std::move(reason)};
    return result;
}

// Closes the descriptor it holds when it goes.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

ReadResult readRecordingFile(const std::string &path)
{
    Descriptor file;
    // O_NONBLOCK: a FIFO's open() would wait for a writer; a regular file
    // reads the same either way.
    file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file.fd < 0)
        return refused(std::string("cannot be opened: ") + std::strerror(errno));
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        return refused(std::string("cannot be read: ") + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return refused(S_ISDIR(info.st_mode) ? "is a directory, not a recording" : "is not a regular file");
    if (info.st_size > kMaxRecordingFileBytes)
        return refused("is " + std::to_string(info.st_size) + " bytes, more than the "
                       + std::to_string(kMaxRecordingFileBytes) + " bytes a recording may have");

    RecordingReader reader;
    std::string block(64 * 1024, '\0');
    long long total = 0;
    for (;;) {
        const ssize_t got = ::read(file.fd, block.data(), block.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return reader.abandon(std::string("the recording could not be read to its end: ") + std::strerror(errno));
        }
        if (got == 0)
            break;
        // A file that grows while it is read is read no further than the bound.
        total += got;
        if (total > kMaxRecordingFileBytes)
            return reader.abandon("the recording grew beyond " + std::to_string(kMaxRecordingFileBytes)
                                  + " bytes while it was read");
        if (!reader.feed(std::string_view(block.data(), static_cast<std::size_t>(got))))
            break;
    }
    return reader.finish();
}

} // namespace record
