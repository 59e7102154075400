#pragma once
// The records committed off the window's thread: a writer thread of its
// own takes the changes in the order they were submitted and commits them
// to the store it owns, one at a time, so a slow disk, a full one or a lock
// another game holds never holds up the game's window.
//
// `done` runs on the writer thread once its change is committed (written,
// or kept in memory when it could not be: RecordsStore retries it at the
// next change and at the end), with the book as it then is; whoever shows
// the book posts it back to its own thread. book() is a copy, safe from
// any thread. At the game's end drain() writes what is queued and retries
// what was not written, within a bound: a disk that hangs does not hang
// the game's exit (kEndDrain, 2 s, is the game's). Destroyed with work
// still queued, it drains within kEndDrain and leaves a writer that is
// still stuck to end with the process.

#include "records/records_store.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace records {

class CommitQueue {
public:
    using CommitDone = std::function<void(const RecordBook &bookAfter)>;
    // How long the game's end waits for what is queued.
    static constexpr std::chrono::milliseconds kEndDrain{2000};

    explicit CommitQueue(RecordsStore store);
    ~CommitQueue();
    CommitQueue(const CommitQueue &) = delete;
    CommitQueue &operator=(const CommitQueue &) = delete;

    // Queues `change`; `done` (which may be empty) runs on the writer thread
    // after it is committed.
    void submit(RecordChange change, CommitDone done);
    // Queues a prune of the recordings (after a play), behind the changes.
    void prune(CommitDone done = {});
    // Writes what is queued, and the changes kept unwritten, waiting at most
    // `limit`: true when all of it is done (written, or kept when it could
    // not be).
    bool drain(std::chrono::milliseconds limit);

    // The book as the last commit left it (a copy).
    RecordBook book() const;
    // What the store has to tell the player since the last call; empty if
    // nothing.
    std::vector<Notice> takeReport();
    bool inMemory() const;
    std::filesystem::path recordingsDirectory() const { return recordings; }
    std::filesystem::path recordingPath(const std::string &name) const { return recordings / name; }
    // A new recording, held (RecordsStore::newRecording(), safe beside a commit).
    std::optional<HeldRecording> newRecording() const;

private:
    struct Shared;
    static void write(const std::shared_ptr<Shared> &shared);

    std::shared_ptr<Shared> shared; // the writer's too: it may outlive this
    std::filesystem::path recordings;
    std::thread writer;
};

} // namespace records
