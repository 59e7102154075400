#pragma once
// The player's records store as the game opens it, its lines of report, and
// how a change reaches it: queued for the records' writer thread
// (records/commit_queue.h), its answer posted back to this, the window's,
// thread. A store that cannot be written keeps the records in memory, says
// so once on standard error, and the game plays on.

#include "records/commit_change.h"
#include "records/commit_queue.h"
#include "records/records_store.h"

namespace app {

// The player's records store, from the environment's XDG_DATA_HOME (or
// HOME); kept in memory only when neither names a directory.
records::RecordsStore openPlayersRecords();
// The store's lines for the player, if it has any, on standard error.
void tellRecordsReport(records::RecordsStore &store);
void tellRecordsReport(records::CommitQueue &queue);

// What runs when the writer is done with a commit or a prune: the store's
// lines are told on the window's thread.
records::CommitQueue::CommitDone reportOnGuiThread(records::CommitQueue &queue);

// Queues each change for the writer; `done` comes later on the window's
// thread with the book the file then holds, after the store's lines are
// told. The queue outlives it.
records::CommitChange commitBehindTheWindow(records::CommitQueue &queue);

} // namespace app
