// The records and the recordings beside the game; see records_store.h.

#include "records/records_store.h"

#include "records/posix_files.h"
#include "records/records_file.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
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

// The first name has no number and the next starts at 2: "a" with n = 0, 1, 2 gives "a", "a-2",
// "a-3", with `suffix` after the number. asideOrder() counts the unnumbered name as 1 to match.
std::string numbered(const std::string &name, int n, std::string_view suffix = {})
{
    return n == 0 ? name + std::string(suffix) : name + "-" + std::to_string(n + 1) + std::string(suffix);
}

// Why a file in the records' place is moved aside: its new name says it.
struct Refusal {
    std::string kind; // one of kAsideKinds
    Notice::Refusal why;
    long long number = 0; // as Notice::number
};

// asideOrder() knows only these words, so a kind given by refusalOf() or parsedRead() must be
// listed here too; otherwise keepTheLastAside() would neither count its files nor delete them.
constexpr std::array<std::string_view, 5> kAsideKinds{"damaged", "unknown-version", "not-records", "not-a-file",
                                                       "too-large"};
// Files moved aside that are kept; older ones are deleted.
constexpr std::size_t kKeptAside = 3;

Refusal refusalOf(const RecordsFileError &error)
{
    switch (error.kind) {
    case RecordsFileError::Kind::NotRecords:
        return {"not-records", Notice::Refusal::NotRecords};
    case RecordsFileError::Kind::UnknownVersion:
        return {"unknown-version", Notice::Refusal::UnknownVersion};
    case RecordsFileError::Kind::Damaged:
        break;
    }
    return {"damaged", Notice::Refusal::Damaged, error.line};
}

// The book, a refusal, or neither when the file cannot be read at all
// (`error` says why).
struct FileRead {
    std::optional<RecordBook> book;
    std::optional<Refusal> refusal;
    int error = 0;
};

FileRead parsedRead(const BoundedRead &read)
{
    switch (read.outcome) {
    // No file yet is a fresh start and not a failure: the empty book lets the first commit create
    // the file.
    case BoundedRead::Outcome::Missing:
        return {RecordBook{}, std::nullopt, 0};
    case BoundedRead::Outcome::NotAFile:
        return {std::nullopt, Refusal{"not-a-file", Notice::Refusal::NotAFile}, 0};
    case BoundedRead::Outcome::TooLarge:
        return {std::nullopt,
                Refusal{"too-large", Notice::Refusal::TooLarge, static_cast<long long>(kMaxRecordsFileBytes)},
                0};
    case BoundedRead::Outcome::Failed:
        // Neither a book nor a refusal: a file that could not be read, say for its permissions,
        // may still be good, so readFreshest() leaves it in place.
        return {std::nullopt, std::nullopt, read.error};
    case BoundedRead::Outcome::Read:
        break;
    }
    auto parsed = parseRecords(read.text);
    if (auto *error = std::get_if<RecordsFileError>(&parsed))
        return {std::nullopt, refusalOf(*error), 0};
    return {std::get<RecordBook>(std::move(parsed)), std::nullopt, 0};
}

bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "play-<8 digits>T<6 digits>-<pid>[-<n>].txt": a name newRecording() gives.
bool namedAsOurRecording(const std::string &name)
{
    // A match makes a file a candidate for deletion in pruneLocked(), so the test is strict: a
    // player's own "play-best.txt" must not pass.
    if (!validRecordingName(name) || !name.starts_with(kRecordingPrefix) || !name.ends_with(kRecordingSuffix))
        return false;
    std::string_view rest(name);
    rest.remove_prefix(kRecordingPrefix.size());
    rest.remove_suffix(kRecordingSuffix.size());
    // The shortest rest is 8 + 1 + 6 + 1 + 1 = 17 characters, which keeps the fixed positions in
    // range. In "20270103T170500-4242-2" the T is at 8 and the dash at 15; the first 16 are then
    // dropped and "4242-2" is left to split at its dash.
    if (rest.size() < 17 || !allDigits(rest.substr(0, 8)) || rest[8] != 'T' || !allDigits(rest.substr(9, 6))
        || rest[15] != '-')
        return false;
    rest.remove_prefix(16);
    const std::size_t dash = rest.find('-');
    return dash == std::string_view::npos ? allDigits(rest)
                                          : allDigits(rest.substr(0, dash)) && allDigits(rest.substr(dash + 1));
}

constexpr std::string_view kRecordingInMaking = ".play-new-";

// The hidden name a recording has while it is made, before it is held.
bool namedAsRecordingInMaking(const std::string &name)
{
    if (!name.starts_with(kRecordingInMaking))
        return false;
    const std::string_view rest = std::string_view(name).substr(kRecordingInMaking.size());
    const std::size_t dash = rest.find('-');
    return dash != std::string_view::npos && allDigits(rest.substr(0, dash)) && allDigits(rest.substr(dash + 1));
}

// A file moved aside: "records.<kind>-<date>[-<n>]"; its date and number
// order them.
std::optional<std::pair<std::string, int>> asideOrder(const std::string &name)
{
    for (const std::string_view kind : kAsideKinds) {
        const std::string prefix = "records." + std::string(kind) + "-";
        if (!name.starts_with(prefix) || name.size() < prefix.size() + 19)
            continue;
        const std::string date = name.substr(prefix.size(), 19);
        const std::string_view rest = std::string_view(name).substr(prefix.size() + 19);
        if (!validDate(date))
            continue;
        if (rest.empty())
            return std::pair{date, 1};
        // Four digits at most, so std::stoi() cannot overflow: "-12" gives 12, while "-12345" is
        // not taken for one of these names.
        if (rest.front() == '-' && allDigits(rest.substr(1)) && rest.size() < 6)
            return std::pair{date, std::stoi(std::string(rest.substr(1)))};
    }
    return std::nullopt;
}

// A directory opened without following a link in its place.
FileDescriptor openDirectoryNoLink(const fs::path &path)
{
    return FileDescriptor(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// The names in the directory open on `fd`.
std::vector<std::string> namesIn(int fd)
{
    std::vector<std::string> names;
    // fdopendir() takes over the descriptor it is given, so a duplicate is listed and `fd` stays
    // usable for the caller's fstatat() and unlinkat(). The two share one read position: each
    // caller lists a freshly opened directory once, and a second listing of the same `fd` would
    // start where the first ended.
    FileDescriptor own(::dup(fd));
    if (!own)
        return names;
    DIR *listing = ::fdopendir(own.get());
    if (!listing)
        return names;
    // From here closedir() closes the descriptor; still owned by `own`, it would be closed twice.
    own.release();
    while (const dirent *entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(listing);
    return names;
}

bool isRegularIn(int directory, const std::string &name)
{
    struct stat info {};
    // A link is judged as itself and not by its target, and a name that cannot be examined counts
    // as not regular, so callers delete neither.
    return ::fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
}

bool isLinkIn(int directory, const std::string &name)
{
    struct stat info {};
    return ::fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

bool changePrunes(const RecordChange &change)
{
    return std::holds_alternative<LastPlay>(change) || std::holds_alternative<Graduated>(change);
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
    // -1 leaves the moved-from object nothing to close; with the old number kept, its destructor
    // would end the hold the new object relies on.
    other.fd = -1;
}

HeldRecording &HeldRecording::operator=(HeldRecording &&other) noexcept
{
    // Moved onto itself, the object would give its descriptor to `old` and be left with the number
    // of a closed file.
    if (this != &other) {
        FileDescriptor old(fd);
        file = std::move(other.file);
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

HeldRecording::~HeldRecording() { FileDescriptor closed(fd); }

RecordsStore::ReadOnly RecordsStore::readOnly(const fs::path &directory)
{
    // Read as the game reads it (bounded, never waiting on a fifo, through a
    // link to the player's records kept elsewhere), but nothing is made,
    // locked, moved aside or written.
    const fs::path file = directory / "records";
    const BoundedRead read = readBounded(file, kMaxRecordsFileBytes, Links::Followed);
    FileRead parsed = parsedRead(read);
    if (parsed.book)
        return {std::move(parsed.book), {}};
    Notice notice{.kind = Notice::Kind::CannotReadReadOnly, .path = file.string(), .error = parsed.error};
    if (parsed.refusal) {
        notice.kind = Notice::Kind::RefusedReadOnly;
        notice.refusal = parsed.refusal->why;
        notice.number = parsed.refusal->number;
    }
    return {std::nullopt, notice};
}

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

std::vector<Notice> RecordsStore::takeReport() { return std::exchange(report, std::vector<Notice>{}); }

// `key` names the trouble and not the notice: "write" is told once however many commits fail,
// while "link " with a path is told once for each link. takeReport() leaves `told` as it is, so a
// notice already taken does not come back.
void RecordsStore::tell(const std::string &key, Notice notice)
{
    if (told.insert(key).second)
        report.push_back(std::move(notice));
}

void RecordsStore::tellFailure(const std::string &key, Notice::Kind kind, const fs::path &path)
{
    // errno is read here, so a caller with a saved code must put it back first, as readAtOpen()
    // and readFreshest() do.
    tell(key, Notice{.kind = kind, .path = path.string(), .error = errno});
}

void RecordsStore::refuseLink(const fs::path &link, Notice::Link what)
{
    tell("link " + link.string(), Notice{.kind = Notice::Kind::LinkLeftAlone, .path = link.string(), .link = what});
    // This is not set back: inMemory() is true from now on, and changes still in `pending` stay
    // unwritten.
    refusedLink = true;
}

void RecordsStore::readAtOpen()
{
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        errno = ec.value();
        tellFailure("directory", Notice::Kind::CannotMakeDirectory, dir);
        memoryOnly = true;
        return;
    }
    // Tried once: no game waits for another before its first window. Held,
    // the file is only read (a bad one is moved aside at the first commit).
    const fs::path lockPath = dir / "records.lock";
    const FileDescriptor lock = openLockFile(lockPath);
    if (!lock && errno == ELOOP)
        refuseLink(lockPath, Notice::Link::Link);
    const bool locked = lock && tryLock(lock.get());
    if (locked) {
        // No other game writes meanwhile: a new file left is a killed game's.
        if (const FileDescriptor d = openDirectoryNoLink(dir))
            for (const std::string &name : namesIn(d.get()))
                if (namedAsNewFileOf(name, "records") && isRegularIn(d.get(), name))
                    ::unlinkat(d.get(), name.c_str(), 0);
    }
    if (const auto fresh = readFreshest(locked && !refusedLink))
        current = *fresh;
}

std::optional<RecordBook> RecordsStore::readThroughLink(const fs::path &file)
{
    // Followed only to a regular file that reads as this game's records.
    const BoundedRead read = readBounded(file, kMaxRecordsFileBytes, Links::Followed);
    FileRead parsed = parsedRead(read);
    std::error_code ec;
    const fs::path target = fs::canonical(file, ec);
    // parsedRead() gives a missing file an empty book, so a link to nothing is recognised by the
    // outcome of the read, before the book is looked at.
    if (read.outcome == BoundedRead::Outcome::Missing) {
        refuseLink(file, Notice::Link::ToNothing);
        return std::nullopt;
    }
    if (!parsed.book || ec) {
        refuseLink(file, Notice::Link::ToOther);
        return std::nullopt;
    }
    // The resolved path, so writeBook() replaces the target and the link stays. It is checked and
    // set anew at each read, so a link turned elsewhere between two commits is followed to its new
    // target.
    linkedFile = target;
    return parsed.book;
}

std::optional<RecordBook> RecordsStore::readFreshest(bool mayMoveAside)
{
    const fs::path file = dir / "records";
    struct stat info {};
    if (::lstat(file.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        return readThroughLink(file);
    // `records` may have been a link at the last read and be a plain file now; a kept linkedFile
    // would send the book to the old target.
    linkedFile.reset();
    FileRead read = parsedRead(readBounded(file, kMaxRecordsFileBytes));
    if (read.book)
        return read.book;
    // Only a refused file is moved aside. One that could not be read stays, and with no base to
    // build on writePending() writes nothing over it.
    if (!read.refusal) {
        errno = read.error;
        tellFailure("read", Notice::Kind::CannotRead, file);
        return std::nullopt;
    }
    // Without the lock another game could replace the file between the read above and the rename
    // below, and good records would be moved aside.
    if (!mayMoveAside)
        return std::nullopt;
    // Numbered after those moved aside in the same second: the last stays last.
    const std::string asideBase = "records." + read.refusal->kind + "-" + localDateNow();
    // asideOrder() counts from 1 and numbered() from 0, so the highest number taken is the next
    // `n`: with only the plain name there, first = 1 gives "-2"; with "-3" to "-5" left, first = 5
    // gives "-6". Filling the gap at "-2" would make the newest file look the oldest to
    // keepTheLastAside().
    int first = 0;
    if (const FileDescriptor d = openDirectoryNoLink(dir))
        for (const std::string &name : namesIn(d.get()))
            if (const auto order = asideOrder(name); order && name.starts_with(asideBase))
                first = std::max(first, order->second);
    for (int n = first; n < first + kNamesInOneSecond; ++n) {
        const fs::path aside = dir / numbered(asideBase, n);
        struct stat there {};
        if (::lstat(aside.c_str(), &there) == 0)
            continue;
        // The records stay in place when this fails, and errno is left for the notice below.
        if (::rename(file.c_str(), aside.c_str()) < 0)
            break;
        tell("aside " + aside.filename().string(),
             Notice{.kind = Notice::Kind::MovedAside, .path = file.string(), .refusal = read.refusal->why,
                    .number = read.refusal->number, .aside = aside.filename().string()});
        keepTheLastAside();
        return RecordBook{};
    }
    tellFailure("aside", Notice::Kind::CannotMoveAside, file);
    return std::nullopt;
}

void RecordsStore::keepTheLastAside()
{
    const FileDescriptor d = openDirectoryNoLink(dir);
    if (!d)
        return;
    std::vector<std::pair<std::pair<std::string, int>, std::string>> aside;
    for (const std::string &name : namesIn(d.get()))
        if (const auto order = asideOrder(name))
            aside.emplace_back(*order, name);
    // Newest first: dates of this form sort as text in time order, and the number, an int, puts 10
    // after 9. With five files, those at 3 and 4 are deleted.
    std::sort(aside.begin(), aside.end(), std::greater<>());
    // A directory moved aside as "not-a-file" counts among those kept but is not deleted when its
    // turn comes.
    for (std::size_t i = kKeptAside; i < aside.size(); ++i)
        if (isRegularIn(d.get(), aside[i].second))
            ::unlinkat(d.get(), aside[i].second.c_str(), 0);
}

bool RecordsStore::writeBook(const RecordBook &book)
{
    const fs::path target = linkedFile.value_or(dir / "records");
    unsigned mode = 0644;
    // A linked target's own permission bits are handed on, since a new file takes its place;
    // should stat() fail, 0644 stands.
    if (linkedFile) {
        struct stat info {};
        if (::stat(target.c_str(), &info) == 0)
            mode = info.st_mode & 0777;
    }
    if (!replaceFile(target, serialiseRecords(book), mode, options.beforeRename)) {
        tellFailure("write", Notice::Kind::CannotWrite, target);
        return false;
    }
    return true;
}

// A step that fails before the book is written returns with `pending` untouched, so the next call
// tries the same changes again. The lock is held until return: reading, writing and pruning must
// be one step to other games.
void RecordsStore::writePending(bool thenPrune)
{
    // A prune goes on with nothing pending: it needs the lock and the freshest book to know what
    // to keep.
    if (pending.empty() && !thenPrune)
        return;
    const fs::path lockPath = dir / "records.lock";
    const FileDescriptor lock = openLockFile(lockPath);
    if (!lock) {
        if (errno == ELOOP)
            refuseLink(lockPath, Notice::Link::Link);
        else
            tellFailure("lock", Notice::Kind::CannotWriteLock, lockPath);
        return;
    }
    const Locking locking = lockWithin(lock.get(), options.lockPatience);
    if (locking != Locking::Taken) {
        if (locking == Locking::Held)
            tell("held", Notice{.kind = Notice::Kind::LockHeld, .path = lockPath.string()});
        else
            tellFailure("lock", Notice::Kind::CannotLock, lockPath);
        return;
    }
    // Another game may have written since: its records are the base, with
    // this game's changes not written yet on it. A file that went bad
    // meanwhile is moved aside and they go on a fresh book.
    const std::optional<RecordBook> base = readFreshest();
    if (!base)
        return;
    // Built on the disk's book and not on `current`, to which commit() has already applied the
    // change: there it would be applied twice, and another game's changes would be lost. With A
    // written by another game and B pending here, the result is A, then B.
    RecordBook book = *base;
    for (const RecordChange &change : pending)
        apply(book, change);
    // Set before the write, so book() shows both games' changes even when the write fails.
    current = book;
    if (!pending.empty()) {
        // No prune follows a failed write: the book on disk may still name a recording that
        // `current` no longer keeps.
        if (!writeBook(current))
            return;
        pending.clear();
    }
    if (thenPrune)
        pruneLocked();
}

const RecordBook &RecordsStore::commit(const RecordChange &change)
{
    // Applied first, so the caller sees the change even when nothing can be written;
    // writePending() rebuilds `current` once it has the disk's book.
    apply(current, change);
    if (inMemory())
        return current;
    pending.push_back(change);
    writePending(changePrunes(change));
    return current;
}

const RecordBook &RecordsStore::flush()
{
    if (!inMemory())
        writePending(false);
    return current;
}

std::string RecordsStore::newRecordingName()
{
    return std::string(kRecordingPrefix) + formattedNow("%Y%m%dT%H%M%S") + "-" + std::to_string(::getpid())
           + std::string(kRecordingSuffix);
}

std::optional<HeldRecording> RecordsStore::newRecording() const
{
    // refusedLink has no part in this test, since a commit on another thread may be setting it;
    // memoryOnly is fixed once the store is open.
    if (memoryOnly)
        return std::nullopt;
    const fs::path directory = recordingsDirectory();
    ::mkdir(directory.c_str(), 0755);
    const FileDescriptor d = openDirectoryNoLink(directory);
    if (!d)
        return std::nullopt;
    // Made and held under a hidden name, then linked to its own: no prune
    // ever sees it unheld, and no file already there is replaced.
    static std::atomic<unsigned> made{0};
    const std::string making = std::string(kRecordingInMaking) + std::to_string(::getpid()) + "-" + std::to_string(made++);
    FileDescriptor fd(::openat(d.get(), making.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd)
        return std::nullopt;
    const bool held = tryLock(fd.get());
    std::string base = newRecordingName();
    // The ".txt" comes off so that a number can go before it: a second recording in one second is
    // "play-20270103T170500-4242-2.txt".
    base.resize(base.size() - kRecordingSuffix.size());
    for (int n = 0; held && n < kNamesInOneSecond; ++n) {
        const std::string name = numbered(base, n, kRecordingSuffix);
        // linkat() fails with EEXIST where rename() would replace. Both names then lead to one
        // file, so the lock taken under the first holds under the second.
        if (::linkat(d.get(), making.c_str(), d.get(), name.c_str(), 0) < 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        ::unlinkat(d.get(), making.c_str(), 0);
        return HeldRecording(directory / name, fd.release());
    }
    ::unlinkat(d.get(), making.c_str(), 0);
    return std::nullopt;
}

void RecordsStore::prune()
{
    if (inMemory())
        return;
    writePending(true);
}

// Called from writePending() only, under `records.lock` and with `current` just rebuilt from the
// disk: an older book would miss another game's graduation and its recording would be deleted.
void RecordsStore::pruneLocked()
{
    std::set<std::string> kept{current.lastPlay};
    for (const GraduationRecord &graduation : current.graduations)
        kept.insert(graduation.recording);
    const fs::path directory = recordingsDirectory();
    const FileDescriptor d = openDirectoryNoLink(directory);
    if (!d) {
        // A link or a file in the directory's place is told; other errors, such as a directory not
        // made yet, pass in silence.
        if (errno == ELOOP || errno == ENOTDIR)
            tell("recordings", Notice{.kind = Notice::Kind::RecordingsNotOurs, .path = directory.string()});
        return;
    }
    for (const std::string &name : namesIn(d.get())) {
        if (kept.contains(name) || !(namedAsOurRecording(name) || namedAsRecordingInMaking(name)))
            continue;
        if (isLinkIn(d.get(), name)) {
            tell("link " + name, Notice{.kind = Notice::Kind::RecordingIsALink, .path = (directory / name).string()});
            continue;
        }
        if (!isRegularIn(d.get(), name))
            continue;
        // O_NONBLOCK keeps the open from waiting, should a fifo have taken the name since the
        // check above.
        FileDescriptor fd(::openat(d.get(), name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
        // A file another game holds is its recording in progress.
        if (fd && tryLock(fd.get()))
            ::unlinkat(d.get(), name.c_str(), 0);
    }
}

} // namespace records
