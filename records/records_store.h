#pragma once
// Where the records live: `$XDG_DATA_HOME/pomuru/` (`~/.local/share/pomuru/`
// when it is unset, empty or relative), the file `records` (records_file.h)
// and the recordings of play in `recordings/`. POSIX only.
//
// A change is committed under an flock on `records.lock`: the file is read
// again, the change applied to it and the book written whole to a new file
// of this game's own (`records.new-<pid>-<n>`, created O_EXCL|O_NOFOLLOW),
// synced, renamed over `records` and the directory synced, so a game killed
// at any moment leaves the old file or the new one, and two games
// committing at once keep both changes.
//
// Nothing of the player's is written through a link it did not expect: the
// lock is opened O_NOFOLLOW; where `records` is a symlink, the game writes
// through it only when the target is a regular file it has just read as
// this game's records (then the target is replaced in its own directory
// and the link stays a link); a link to anything else is reported once and
// left alone, and the records are kept in memory from then on.
//
// The lock is tried, never waited for: a commit waits for it at most
// Options::lockPatience (200 ms) and, when another game holds it longer (a
// game stopped in its commit), keeps the change in memory, says so once,
// and writes it with the next change or flush(). open() tries it once, and
// reads the file without it when it is held. A write that fails (a full
// disk) costs only its moment the same way: the change is kept and retried
// at the next change and at flush(); a new file that could not be written
// whole is removed. A RecordsStore is used by one thread at a time: the
// game commits through a CommitQueue (commit_queue.h), off its window's
// thread.
//
// Nothing here costs a play: a file that cannot be read is moved aside
// (`records.<why>-<date>`, the last three of them kept) and a fresh book
// started; a directory that cannot be made is reported once and the
// records are kept in memory from then on. The file is read without
// blocking and refused by its size before it is read when it is larger
// than the format allows (kMaxRecordsFileBytes, records_file.h). The store
// returns what it has to tell (takeReport(), records_notice.h); the game
// words it and prints it.
//
// Recordings: each play is recorded into `recordings/play-<date>-<pid>.txt`,
// held under an flock while the game writes it (made as a hidden file of
// its own, locked, then linked to its name, so a prune never sees it
// unheld). prune() deletes every regular file of ours there (by that exact
// name pattern only, through a directory opened O_NOFOLLOW: never through a
// link, never a link's target) that is neither a recording of one of the
// ten best graduations, nor the last play, nor held by a game still
// recording it: at most 10 + 1 recordings, plus one per game running.

#include "records/record_book.h"
#include "records/records_notice.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace records {

// The directory from the environment's XDG_DATA_HOME and HOME; none when
// neither gives an absolute path.
std::optional<std::filesystem::path> recordsDirectory(const char *xdgDataHome, const char *home);
std::optional<std::filesystem::path> recordsDirectoryFromEnvironment();

// The local time now, as the records write dates: "2027-01-03T17:05:00".
std::string localDateNow();

// A recording file the game is writing, held under its flock until this is
// destroyed (or the game ends): prune() leaves it alone meanwhile.
class HeldRecording {
public:
    HeldRecording(std::filesystem::path path, int fd);
    HeldRecording(HeldRecording &&other) noexcept;
    HeldRecording &operator=(HeldRecording &&other) noexcept;
    HeldRecording(const HeldRecording &) = delete;
    HeldRecording &operator=(const HeldRecording &) = delete;
    ~HeldRecording();

    const std::filesystem::path &path() const { return file; }
    std::string name() const { return file.filename().string(); }

private:
    std::filesystem::path file;
    int fd = -1;
};

struct StoreOptions {
    // Called with the new file written and synced, before its rename:
    // where the tests kill a game in the middle of a write.
    std::function<void()> beforeRename;
    // How long a commit tries the lock another game holds.
    std::chrono::milliseconds lockPatience{200};
};

class RecordsStore {
public:
    using Options = StoreOptions;

    // Reads the book in `directory`, making the directory if need be; tries
    // the lock once, never waits for it.
    static RecordsStore open(std::filesystem::path directory, Options options = {});
    // Keeps the records in memory only (no directory, or a debug start).
    static RecordsStore inMemoryOnly();

    // What `directory` holds, only read (pomuru --records): nothing is made,
    // moved aside, locked or written, and a file the game would move aside
    // is left where it is for the game to do so when it next starts.
    struct ReadOnly {
        std::optional<RecordBook> book; // none: the file cannot be read
        std::optional<Notice> refusal;  // then why, for the player
    };
    static ReadOnly readOnly(const std::filesystem::path &directory);

    RecordsStore(RecordsStore &&) noexcept = default;
    RecordsStore &operator=(RecordsStore &&) noexcept = default;
    RecordsStore(const RecordsStore &) = delete;
    RecordsStore &operator=(const RecordsStore &) = delete;
    ~RecordsStore() = default;

    // The book with every change committed, written or not yet.
    const RecordBook &book() const { return current; }
    // The records are no longer written this session (reported once): no
    // directory, or a link in the records' place that is not ours.
    bool inMemory() const { return memoryOnly || refusedLink; }
    // The changes kept in memory that are not written yet (the lock held,
    // or a write that failed): written with the next commit or flush().
    std::size_t unwritten() const { return pending.size(); }
    // What to tell the player on standard error since the last call, each
    // once; empty when there is nothing.
    std::vector<Notice> takeReport();

    // Applies `change` to the freshest book on disk and writes it, with the
    // changes not written before; returns the book as it now is. A commit
    // of LastPlay or Graduated prunes. Never waits for the lock longer than
    // Options::lockPatience.
    const RecordBook &commit(const RecordChange &change);
    // Writes the changes not written yet, if any (at the game's end).
    const RecordBook &flush();

    const std::filesystem::path &directory() const { return dir; }
    std::filesystem::path recordingsDirectory() const { return dir / "recordings"; }
    std::filesystem::path recordingPath(const std::string &name) const { return recordingsDirectory() / name; }
    // The name a new recording of this game gets now: "play-<date>-<pid>.txt".
    static std::string newRecordingName();
    // Makes that file, empty, and holds it; none when the records are kept
    // in memory or the file cannot be made. Reads nothing a commit changes:
    // it may be called while another thread commits.
    std::optional<HeldRecording> newRecording() const;

    // Deletes what the recordings directory holds beyond its bound (above).
    void prune();

private:
    RecordsStore() = default;
    void readAtOpen();
    void tell(const std::string &key, Notice notice);
    // `kind` about `path`, with errno.
    void tellFailure(const std::string &key, Notice::Kind kind, const std::filesystem::path &path);
    void writePending(bool thenPrune);
    bool writeBook(const RecordBook &book);
    // The book on disk, a bad file moved aside when `mayMoveAside`; none
    // when it cannot be read (or is not ours to read).
    std::optional<RecordBook> readFreshest(bool mayMoveAside = true);
    std::optional<RecordBook> readThroughLink(const std::filesystem::path &file);
    void keepTheLastAside();
    void refuseLink(const std::filesystem::path &link, Notice::Link what);
    void pruneLocked();

    std::filesystem::path dir;
    Options options;
    RecordBook current;
    std::vector<RecordChange> pending;
    // Where the book is written: `records`, or the file it links to.
    std::optional<std::filesystem::path> linkedFile;
    bool memoryOnly = false;
    bool refusedLink = false;
    std::vector<Notice> report;
    std::set<std::string> told; // what was reported, once each
};

} // namespace records
