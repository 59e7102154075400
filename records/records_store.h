#pragma once
// Where the records live: `$XDG_DATA_HOME/pomuru/` (`~/.local/share/pomuru/`
// when it is unset, empty or relative), the file `records` (records_file.h)
// and the recordings of play in `recordings/`. POSIX only.
//
// A change is committed under an flock on `records.lock`: the file is read
// again, the change applied to it and the book written whole to
// `records.new`, synced, renamed over `records` and the directory synced, so
// a game killed at any moment leaves the old file or the new one, and two
// games committing at once keep both changes.
//
// Nothing here costs a play: a file that cannot be read is moved aside and
// a fresh book started; a directory that cannot be written is reported once
// and the records are kept in memory from then on. The store returns its
// one line of report (takeReport()); the game prints it.
//
// Recordings: each play is recorded into `recordings/play-<date>-<pid>.txt`,
// held under an flock while the game writes it. prune() deletes every file
// of ours there (by that name pattern only) that is neither a recording of
// one of the ten best graduations, nor the last play, nor held by a game
// still recording it: at most 10 + 1 recordings, plus one per game running.

#include "records/record_book.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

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

class RecordsStore {
public:
    struct Options {
        // Called with records.new written and synced, before its rename:
        // where the tests kill a game in the middle of a write.
        std::function<void()> beforeRename;
    };

    // Reads the book in `directory`, making the directory if need be.
    static RecordsStore open(std::filesystem::path directory, Options options = {});
    // Keeps the records in memory only (no directory, or a debug start).
    static RecordsStore inMemoryOnly();

    // What `directory` holds, only read (pomuru --records): nothing is made,
    // moved aside, locked or written, and a file the game would move aside
    // is left where it is for the game to do so when it next starts.
    struct ReadOnly {
        std::optional<RecordBook> book; // none: the file cannot be read
        std::string refusal;            // then why, one line for the player
    };
    static ReadOnly readOnly(const std::filesystem::path &directory);

    RecordsStore(RecordsStore &&) noexcept = default;
    RecordsStore &operator=(RecordsStore &&) noexcept = default;
    RecordsStore(const RecordsStore &) = delete;
    RecordsStore &operator=(const RecordsStore &) = delete;
    ~RecordsStore() = default;

    const RecordBook &book() const { return current; }
    // The records are no longer written (reported once, by takeReport()).
    bool inMemory() const { return memoryOnly; }
    // The line to print on standard error, once; empty when there is none.
    std::string takeReport();

    // Applies `change` to the freshest book on disk and writes it; returns
    // the book as it now is. A commit of LastPlay or Graduated prunes.
    const RecordBook &commit(const RecordChange &change);

    const std::filesystem::path &directory() const { return dir; }
    std::filesystem::path recordingsDirectory() const { return dir / "recordings"; }
    std::filesystem::path recordingPath(const std::string &name) const { return recordingsDirectory() / name; }
    // The name a new recording of this game gets now: "play-<date>-<pid>.txt".
    static std::string newRecordingName();
    // Makes that file, empty, and holds it; none when the records are kept
    // in memory or the file cannot be made.
    std::optional<HeldRecording> newRecording();

    // Deletes what the recordings directory holds beyond its bound (above).
    void prune();

private:
    RecordsStore() = default;
    void readAtOpen();
    bool writeBook(const RecordBook &book);
    void giveUpWriting(const std::string &why);
    // The book on disk, a bad file moved aside; none when it cannot be read.
    std::optional<RecordBook> readFreshest();
    void pruneLocked();

    std::filesystem::path dir;
    Options options;
    RecordBook current;
    bool memoryOnly = false;
    std::string report;
};

} // namespace records
