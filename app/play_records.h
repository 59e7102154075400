#pragma once
// The records of a play as it goes: the play is recorded into the store's
// recordings directory (the same file `--record` writes) and the keeper
// follows it, both hearing the session through the window's one log; every
// change the keeper reports is committed at once, and when the play is over
// the recordings beyond the store's bound are deleted. Nothing here has a
// say in the play: a store that cannot be written keeps the records in
// memory, says so once on standard error, and the game plays on.

#include "app/windows/play_recorder.h"
#include "app/windows/play_watch.h"
#include "records/record_keeper.h"
#include "records/records_store.h"
#include "records/session_logs.h"

#include <optional>

namespace app {

// The player's records store, from the environment's XDG_DATA_HOME (or
// HOME); kept in memory only when neither names a directory.
records::RecordsStore openPlayersRecords();
// The store's one line for the player, if it has one, on standard error.
void tellRecordsReport(records::RecordsStore &store);

class PlayRecords final : public PlayWatch {
public:
    PlayRecords(records::RecordsStore &store, const exam::ExamSession &session, const exam::SessionClock &clock);
    ~PlayRecords() override;
    PlayRecords(const PlayRecords &) = delete;
    PlayRecords &operator=(const PlayRecords &) = delete;

    exam::SessionLog &log() override { return logs; }
    void eventDone() override { keeper.eventDone(); }
    void playEnded() override { recorder.end(); }

    // A watch for each examination window of a play that counts.
    static PlayWatchMaker maker(records::RecordsStore &store);

private:
    void commit(const records::RecordChange &change);

    records::RecordsStore &store;
    std::optional<records::HeldRecording> held; // the recording, ours while it is written
    PlayRecorder recorder{record::FlushPolicy::EventsAndSecond};
    records::RecordKeeper keeper;
    records::SessionLogs logs;
};

} // namespace app
