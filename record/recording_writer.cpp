/*
 * Turns recorded entries into text and puts that text in a file. RecordingWriter asks its
 * EntrySequence whether an entry may come next, then appends lines to a string; in format 2 it
 * holds ticks back to share one line. RecordingFileWriter collects those lines in pending and
 * sends them to the disk through writeOut. An open descriptor means recording is going on, and
 * stop is where failures close it and keep the reason. create must succeed before append or flush
 * does anything.
 */
#include "record/recording_writer.h"

#include "script/event_line.h"

#include <charconv>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace record {

namespace {

// "click Command1" is the longest event; two spaces more before its time.
constexpr std::size_t kEventColumn = 16;
// Serves twice: as the limit on how far a ticks line may span, and as the longest wait between
// timed writes.
constexpr std::int64_t kFlushEveryUs = 1'000'000;

void appendNumber(std::string &out, std::int64_t n)
{
    // The longest 64-bit value takes 20 characters with its sign, so to_chars cannot run out of
    // room and its error code needs no check.
    char digits[24];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), n);
    out.append(digits, result.ptr);
}

void appendDelta(std::string &out, std::int64_t us)
{
    out += '+';
    appendNumber(out, us);
}

// One character for each tick, so the length of heldTimers is also the number of ticks held.
char timerDigit(exam::TimerId timer)
{
    return static_cast<char>('1' + static_cast<int>(timer));
}

std::string systemReason(int error)
{
    return std::strerror(error);
}

} // namespace

std::string headerLine()
{
    std::string line = "# ";
    line += kHeaderWords;
    line += ' ';
    line += std::to_string(kFirstFormatVersion);
    return line;
}

std::string formatLine(const RecordedEntry &entry)
{
    std::string line;
    if (entry.kind == EntryKind::Click || entry.kind == EntryKind::Tick) {
        line = entry.kind == EntryKind::Click ? script::eventLine(script::ClickEvent{entry.control})
                                              : script::eventLine(script::TickEvent{entry.timer});
        // "click Command1" has 14 characters and gets 2 spaces; an event of 16 or more still gets
        // one, so the time stays apart from it.
        line.append(line.size() < kEventColumn ? kEventColumn - line.size() : 1, ' ');
        line += "# at ";
    } else {
        line = "# ";
        line += noteWord(entry.kind);
        line += " at ";
    }
    appendNumber(line, entry.timeUs);
    line += " us";
    return line;
}

void RecordingWriter::begin(std::string &out) const
{
    out += "# ";
    out += kHeaderWords;
    out += ' ';
    out += std::to_string(version);
    out += '\n';
}

bool RecordingWriter::append(const RecordedEntry &entry, std::string &out)
{
    // Asked before anything is appended, so a refused entry leaves out and the held ticks as they
    // were.
    if (auto reason = entries.accept(entry)) {
        why = std::move(*reason);
        return false;
    }
    why.clear();
    if (version == kFirstFormatVersion) {
        out += formatLine(entry);
        out += '\n';
        return true;
    }
    if (entry.kind != EntryKind::Tick) {
        // The held ticks came earlier, so their line goes first; it also moves lineBaseUs, from
        // which this entry's delta is counted.
        endLine(out);
        appendEntryLine(entry, out);
        return true;
    }
    // Tested before the tick is added, so a line spans less than a second: with the first tick at
    // 5000000, one at 5999999 joins it and one at 6000000 starts a new line.
    if (holdsTicks() && (heldTimers.size() >= kMaxTicksALine || entry.timeUs - heldFirstUs >= kFlushEveryUs))
        endLine(out);
    if (!holdsTicks())
        heldFirstUs = entry.timeUs;
    heldTimers += timerDigit(entry.timer);
    heldLastUs = entry.timeUs;
    return true;
}

void RecordingWriter::appendEntryLine(const RecordedEntry &entry, std::string &out)
{
    if (entry.kind == EntryKind::Click) {
        out += script::eventLine(script::ClickEvent{entry.control});
        out += ' ';
    } else {
        out += "# ";
        out += noteWord(entry.kind);
        out += ' ';
    }
    // Counted from the last entry written, whatever its kind: after one at 4100000, a click at
    // 4101998 ends in "+1998".
    appendDelta(out, entry.timeUs - lineBaseUs);
    out += '\n';
    lineBaseUs = entry.timeUs;
}

// Writes the digits, the gap from lineBaseUs to the first tick, and the span from first to last.
// With a base of 900000, ticks of timers 0 and 1 at 1000000 and 1200000 give "ticks 12 +100000
// +200000", and the base becomes 1200000. The times of ticks between the first and last are not
// written.
void RecordingWriter::endLine(std::string &out)
{
    if (!holdsTicks())
        return;
    out += "ticks ";
    out += heldTimers;
    out += ' ';
    appendDelta(out, heldFirstUs - lineBaseUs);
    out += ' ';
    appendDelta(out, heldLastUs - heldFirstUs);
    out += '\n';
    lineBaseUs = heldLastUs;
    heldTimers.clear();
}

std::optional<std::string> writeRecording(const std::vector<RecordedEntry> &entries, int version)
{
    RecordingWriter writer(version);
    std::string out;
    writer.begin(out);
    for (const RecordedEntry &entry : entries)
        if (!writer.append(entry, out))
            return std::nullopt;
    // Without this, ticks at the very end would stay held and be missing from the text.
    writer.endLine(out);
    return out;
}

std::optional<std::string> recordingTargetProblem(const std::string &path)
{
    struct stat info {};
    // lstat looks at the link itself, where stat would report what it points to. A missing name is
    // no problem: the file can be made there.
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? std::nullopt : std::optional<std::string>("cannot be made: " + systemReason(errno));
    if (S_ISLNK(info.st_mode))
        return "is a symbolic link: a recording is not written through one";
    if (S_ISDIR(info.st_mode))
        return "is a directory";
    if (!S_ISREG(info.st_mode))
        return "is not a regular file";
    return std::nullopt;
}

RecordingFileWriter::~RecordingFileWriter()
{
    close();
}

bool RecordingFileWriter::create(const std::string &target)
{
    close();
    why.clear();
    path = target;
    // O_EXCL makes the open fail if the name has come to exist since it was looked at.
    constexpr int kNew = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    std::string made; // the new file beside the target, renamed into its place
    if (auto problem = recordingTargetProblem(target))
        return stop(std::move(*problem));
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) {
        fd = ::open(target.c_str(), kNew, 0644);
    } else if (info.st_size == 0 && info.st_nlink == 1) {
        // Made empty for this recording (the records' store makes its file
        // so): written into, never through a link, never blocking.
        fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat opened {};
        // The name may have come to mean another file between lstat and open, so the inode and
        // type are compared again on the descriptor.
        if (fd >= 0 && (::fstat(fd, &opened) != 0 || opened.st_ino != info.st_ino || !S_ISREG(opened.st_mode))) {
            ::close(fd);
            fd = -1;
            return stop("changed while it was opened");
        }
    } else {
        // Only a name already taken moves on to the next number; any other error ends the loop
        // with errno intact for the message below.
        for (int n = 0; fd < 0 && n < 100; ++n) {
            made = target + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(n);
            fd = ::open(made.c_str(), kNew, 0644);
            if (fd < 0 && errno != EEXIST)
                break;
        }
    }
    if (fd < 0)
        return stop("cannot be made: " + systemReason(errno));

    // A fresh writer forgets the sequence, held ticks and time base of an earlier recording made
    // with this object.
    writer = RecordingWriter(kFormatVersion);
    written = 0;
    flushedUs = 0;
    pending.clear();
    writer.begin(pending);
    // The first line is on its way before the rename, so a failure here leaves the player's
    // existing file in place.
    if (!writeOut()) {
        ::unlink(made.empty() ? target.c_str() : made.c_str()); // no empty file left behind
        return false;
    }
    if (!made.empty() && ::rename(made.c_str(), target.c_str()) != 0) {
        // Kept because unlink may change errno.
        const int error = errno;
        ::unlink(made.c_str());
        return stop("cannot be replaced: " + systemReason(error));
    }
    return true;
}

bool RecordingFileWriter::append(const RecordedEntry &entry)
{
    if (!recording())
        return false;
    if (!writer.append(entry, pending))
        return stop(writer.refusal());
    // Under EventsAndSecond with the last write at 5000000, a tick at 5999999 waits and one at
    // 6000000 is due.
    const bool due = policy == FlushPolicy::EachLine || entry.kind != EntryKind::Tick
                  || entry.timeUs - flushedUs >= kFlushEveryUs;
    if (!due)
        return true;
    // Under EachLine a tick does not cut its line short: it stays held until the writer ends the
    // line, and writeOut then often finds nothing pending.
    if (entry.kind != EntryKind::Tick || policy == FlushPolicy::EventsAndSecond)
        writer.endLine(pending);
    flushedUs = entry.timeUs;
    return writeOut();
}

bool RecordingFileWriter::flush()
{
    if (!recording())
        return false;
    writer.endLine(pending);
    return writeOut();
}

void RecordingFileWriter::close()
{
    if (!recording())
        return;
    flush();
    // flush may have stopped the recording and closed the descriptor already, so it is tested
    // again.
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool RecordingFileWriter::writeOut()
{
    if (pending.empty())
        return true; // a tick held for its line: no call on the disk at all
    // The whole of pending is counted before any of it is written, so the bound never cuts a line.
    if (written + static_cast<long long>(pending.size()) > kMaxWrittenRecordingBytes)
        return stop("the recording reached its bound of " + std::to_string(kMaxWrittenRecordingBytes) + " bytes");
    struct statvfs disk {};
    // If the free space cannot be learned, the write goes ahead. With 65 free blocks of 4096 bytes
    // (266240) and 262144 kept, 4096 pending bytes still fit and 4097 stop the recording.
    if (::fstatvfs(fd, &disk) == 0 && disk.f_frsize > 0
        && static_cast<long long>(disk.f_bavail) * static_cast<long long>(disk.f_frsize)
               < kSpaceKeptBytes + static_cast<long long>(pending.size()))
        return stop(systemReason(ENOSPC) + " (what is left is kept for the records)");
    std::size_t done = 0;
    while (done < pending.size()) {
        // write may take only part of the bytes, so the loop goes on from done.
        const ssize_t n = ::write(fd, pending.data() + done, pending.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing counts as a full disk; retrying it could loop forever.
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            // Back to the last whole line: the file stays a recording, and a
            // full disk gets the torn line's blocks back for the records.
            if (done > 0 && ::ftruncate(fd, written) != 0) {
                // The torn tail stays; a reader reads up to the line before it.
            }
            pending.clear();
            return stop(systemReason(error));
        }
        done += static_cast<std::size_t>(n);
    }
    // Moves only once all of pending is out, so it marks the end of the last whole line, the
    // length ftruncate goes back to.
    written += static_cast<long long>(pending.size());
    pending.clear();
    return true;
}

// Always returns false, so callers can return its result directly. Lines still pending are
// dropped, and with fd at -1 later appends and flushes return false while failure() keeps the
// reason.
bool RecordingFileWriter::stop(std::string reason)
{
    why = std::move(reason);
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    pending.clear();
    return false;
}

} // namespace record
