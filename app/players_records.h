#pragma once
// The player's records store as the game opens it, its one line of report,
// and how a change reaches it. A store that cannot be written keeps the
// records in memory, says so once on standard error, and the game plays on.

#include "records/commit_change.h"
#include "records/records_store.h"

namespace app {

// The player's records store, from the environment's XDG_DATA_HOME (or
// HOME); kept in memory only when neither names a directory.
records::RecordsStore openPlayersRecords();
// The store's one line for the player, if it has one, on standard error.
void tellRecordsReport(records::RecordsStore &store);

// Commits each change into `store` at once, on the thread that asks, then
// calls `done` with the book the file now holds. The store outlives it.
records::CommitChange commitAtOnce(records::RecordsStore &store);

} // namespace app
