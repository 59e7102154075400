// The records and the recordings beside the game; see records_store.h.

#include "records/records_store.h"

#include "records/posix_files.h"
#include "records/records_file.h"

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace records {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRecordingPrefix = "play-";
constexpr std::string_view kRecordingSuffix = ".txt";
// Names tried for a file moved aside, or a recording, made in one second.
constexpr int kNamesInOneSecond = 100;

std::string formattedNow(const char *format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, format, &local);
    return text;
}

bool namedAsOurRecording(const std::string &name)
{
    return validRecordingName(name) && name.size() > kRecordingPrefix.size() + kRecordingSuffix.size()
           && name.starts_with(kRecordingPrefix) && name.ends_with(kRecordingSuffix);
}

std::string numbered(const std::string &name, int n, std::string_view suffix = {})
{
    return n == 0 ? name + std::string(suffix) : name + "-" + std::to_string(n + 1) + std::string(suffix);
}

// Why a file in the records' place is moved aside: its new name says it.
struct Refusal {
    std::string kind; // "damaged", "unknown-version", "not-records", "not-a-file"
    std::string why;  // for the player
};

Refusal refusalOf(const RecordsFileError &error)
{
    switch (error.kind) {
    case RecordsFileError::Kind::NotRecords:
        return {"not-records", error.describe()};
    case RecordsFileError::Kind::UnknownVersion:
        return {"unknown-version", error.describe()};
    case RecordsFileError::Kind::Damaged:
        break;
    }
    return {"damaged", error.describe()};
}

// The book, a refusal, or neither when the file cannot be read at all
// (then `error` says why).
struct FileRead {
    std::optional<RecordBook> book;
    std::optional<Refusal> refusal;
    bool absent = false;
    int error = 0;
};

FileRead readRecordsFile(const fs::path &file)
{
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    if (status.type() == fs::file_type::not_found)
        return {RecordBook{}, std::nullopt, true};
    if (status.type() != fs::file_type::regular)
        return {std::nullopt, Refusal{"not-a-file", "not a file"}, false};
    const auto text = readBounded(file, kMaxRecordsFileBytes);
    if (!text)
        return {std::nullopt, std::nullopt, false, errno};
    auto parsed = parseRecords(*text);
    if (auto *error = std::get_if<RecordsFileError>(&parsed))
        return {std::nullopt, refusalOf(*error), false};
    return {std::get<RecordBook>(std::move(parsed)), std::nullopt, false};
}

} // namespace

std::optional<fs::path> recordsDirectory(const char *xdgDataHome, const char *home)
{
    // A relative or empty XDG_DATA_HOME is to be ignored.
    if (xdgDataHome && xdgDataHome[0] == '/')
        return fs::path(xdgDataHome) / "pomuru";
    if (home && home[0] == '/')
        return fs::path(home) / ".local" / "share" / "pomuru";
    return std::nullopt;
}

std::optional<fs::path> recordsDirectoryFromEnvironment()
{
    return recordsDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string localDateNow() { return formattedNow("%Y-%m-%dT%H:%M:%S"); }

HeldRecording::HeldRecording(fs::path path, int fd) : file(std::move(path)), fd(fd) {}

HeldRecording::HeldRecording(HeldRecording &&other) noexcept : file(std::move(other.file)), fd(other.fd)
{
    other.fd = -1;
}

HeldRecording &HeldRecording::operator=(HeldRecording &&other) noexcept
{
    if (this != &other) {
        FileDescriptor old(fd);
        file = std::move(other.file);
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

HeldRecording::~HeldRecording() { FileDescriptor closed(fd); }

RecordsStore RecordsStore::open(fs::path directory, Options options)
{
    RecordsStore store;
    store.dir = std::move(directory);
    store.options = std::move(options);
    store.readAtOpen();
    return store;
}

RecordsStore RecordsStore::inMemoryOnly()
{
    RecordsStore store;
    store.memoryOnly = true;
    return store;
}

RecordsStore::ReadOnly RecordsStore::readOnly(const fs::path &directory)
{
    const fs::path file = directory / "records";
    FileRead read = readRecordsFile(file);
    if (read.book)
        return {std::move(read.book), {}};
    if (read.refusal)
        return {std::nullopt, "the records file " + file.string() + " cannot be read: " + read.refusal->why};
    return {std::nullopt, "cannot read the records file " + file.string() + ": " + std::strerror(read.error)};
}

std::string RecordsStore::takeReport() { return std::exchange(report, std::string{}); }

void RecordsStore::giveUpWriting(const std::string &why)
{
    if (!memoryOnly && report.empty())
        report = "pomuru: " + why + "; the records are kept until the game ends, not written";
    memoryOnly = true;
}

void RecordsStore::readAtOpen()
{
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        errno = ec.value();
        giveUpWriting(failure("cannot make", dir));
        return;
    }
    const FileDescriptor lock = lockExclusive(dir / "records.lock");
    if (!lock) {
        giveUpWriting(failure("cannot write", dir));
        // Shown, though not written: a read-only directory may still hold them.
        if (FileRead read = readRecordsFile(dir / "records"); read.book)
            current = *read.book;
        return;
    }
    if (const auto fresh = readFreshest())
        current = *fresh;
}

std::optional<RecordBook> RecordsStore::readFreshest()
{
    const fs::path file = dir / "records";
    FileRead read = readRecordsFile(file);
    if (read.book)
        return read.book;
    if (!read.refusal) {
        giveUpWriting(failure("cannot read", file));
        return std::nullopt;
    }
    for (int n = 0; n < kNamesInOneSecond; ++n) {
        const fs::path aside = dir / numbered("records." + read.refusal->kind + "-" + localDateNow(), n);
        std::error_code ec;
        if (fs::exists(fs::symlink_status(aside, ec)))
            continue;
        if (::rename(file.c_str(), aside.c_str()) < 0)
            break;
        if (report.empty())
            report = "pomuru: the records file " + file.string() + " was " + read.refusal->why + "; moved aside to "
                     + aside.filename().string() + ", fresh records started";
        return RecordBook{};
    }
    giveUpWriting(failure("cannot move aside", file));
    return std::nullopt;
}

bool RecordsStore::writeBook(const RecordBook &book)
{
    const fs::path next = dir / "records.new";
    if (!writeSynced(next, serialiseRecords(book))) {
        giveUpWriting(failure("cannot write", next));
        return false;
    }
    if (options.beforeRename)
        options.beforeRename();
    if (::rename(next.c_str(), (dir / "records").c_str()) < 0 || !syncDirectory(dir)) {
        giveUpWriting(failure("cannot write", dir / "records"));
        return false;
    }
    return true;
}

const RecordBook &RecordsStore::commit(const RecordChange &change)
{
    if (memoryOnly) {
        apply(current, change);
        return current;
    }
    const FileDescriptor lock = lockExclusive(dir / "records.lock");
    if (!lock) {
        giveUpWriting(failure("cannot write", dir));
        apply(current, change);
        return current;
    }
    // Another game may have written since: its records are the base. A file
    // that went bad meanwhile is moved aside and this game's book goes on.
    RecordBook book = readFreshest().value_or(current);
    apply(book, change);
    current = std::move(book);
    if (memoryOnly || !writeBook(current))
        return current;
    if (std::holds_alternative<LastPlay>(change) || std::holds_alternative<Graduated>(change))
        pruneLocked();
    return current;
}

std::string RecordsStore::newRecordingName()
{
    return std::string(kRecordingPrefix) + formattedNow("%Y%m%dT%H%M%S") + "-" + std::to_string(::getpid())
           + std::string(kRecordingSuffix);
}

std::optional<HeldRecording> RecordsStore::newRecording()
{
    if (memoryOnly)
        return std::nullopt;
    // Under the records' lock, so that no prune() sees the file before it is held.
    const FileDescriptor lock = lockExclusive(dir / "records.lock");
    std::error_code ec;
    fs::create_directories(recordingsDirectory(), ec);
    if (!lock || ec)
        return std::nullopt;
    std::string base = newRecordingName();
    base.resize(base.size() - kRecordingSuffix.size());
    for (int n = 0; n < kNamesInOneSecond; ++n) {
        const fs::path path = recordingPath(numbered(base, n, kRecordingSuffix));
        FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (!fd && errno == EEXIST)
            continue;
        if (!fd || !tryLock(fd.get()))
            return std::nullopt;
        return HeldRecording(path, fd.release());
    }
    return std::nullopt;
}

void RecordsStore::prune()
{
    if (memoryOnly)
        return;
    const FileDescriptor lock = lockExclusive(dir / "records.lock");
    if (!lock)
        return;
    if (const auto fresh = readFreshest())
        current = *fresh;
    pruneLocked();
}

void RecordsStore::pruneLocked()
{
    std::set<std::string> kept{current.lastPlay};
    for (const GraduationRecord &graduation : current.graduations)
        kept.insert(graduation.recording);
    std::error_code ec;
    for (const fs::directory_entry &entry : fs::directory_iterator(recordingsDirectory(), ec)) {
        const std::string name = entry.path().filename().string();
        std::error_code typeError;
        if (!namedAsOurRecording(name) || kept.contains(name) || !entry.is_regular_file(typeError))
            continue;
        FileDescriptor fd(::open(entry.path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        // A file another game holds is its recording in progress.
        if (fd && tryLock(fd.get()))
            ::unlink(entry.path().c_str());
    }
}

} // namespace records
