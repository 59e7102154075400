#pragma once
// The keeping of one examination's play. The flow makes one for each
// examination window and owns it; the window reaches it only through its
// door (app/windows/play_keeping.h). It holds the session's one log and
// everyone who hears it, in this order: the `--record` file, the records'
// own recording of the play (one PlayRecorder each) and the records keeper
// (records/record_keeper.h); it writes the state dump when the window
// unloads (POMURU_DUMP_STATE, a debugging aid). Nothing here has a say in
// the play.
//
// Each change the keeper reports goes to the records through the commit
// function it is given; once the records file holds it (the commit's
// `done`, on this object's thread, later), the outcome is told once, typed,
// with what the file then holds: a level cleared with its time, and a
// graduation with its time and its rank among the ten best. A graduation is
// committed first and told after, so the certificate comes once the records
// know of it. The commit function must call `done` for every change, one it
// could keep only in memory too (with the book as it then is): the game
// waits for them before it ends. A play that does not count (a replay, a debugging start)
// keeps no records, and its graduation is told as the window unloads.

#include "app/play_recorder.h"
#include "app/windows/play_keeping.h"
#include "records/commit_change.h"
#include "records/record_keeper.h"
#include "records/commit_queue.h"
#include "records/records_store.h"
#include "records/session_logs.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

namespace app {

// A level cleared, after its commit.
struct LevelClearKept {
    int level = 1;
    std::int64_t timeUs = 0; // its time in play
    bool best = false;       // the level's best time in the records now
};

// A graduation, after its commit; not counted: a play whose records are
// not kept, or one that graduated outside a run (no はじめから before it).
struct GraduationKept {
    bool counted = false;
    std::int64_t timeUs = 0; // as the records hold it
    int failures = 0;
    std::optional<int> rank; // 1 for the best of the ten kept; none when not among them
};

using PlayOutcome = std::variant<LevelClearKept, GraduationKept>;

class PlayKeeper final : public QObject, public PlayKeeping {
    Q_OBJECT
public:
    struct Options {
        // pomuru --record FILE: where the play is recorded; none when empty.
        QString recordTo;
        // POMURU_DUMP_STATE: where the state is written, as one line of
        // pomuru-sim's output, when the window unloads; none when empty.
        QString dumpStateTo;
        // The play counts: it is recorded into these records' recordings
        // and kept in them, each change committed through `commit`. Both or
        // neither; the store outlives this object.
        records::CommitQueue *records = nullptr;
        records::CommitChange commit;
        records::RecordKeeper::DateNow dateNow = records::localDateNow;
    };

    explicit PlayKeeper(Options options, QObject *parent = nullptr);
    ~PlayKeeper() override;
    PlayKeeper(const PlayKeeper &) = delete;
    PlayKeeper &operator=(const PlayKeeper &) = delete;

    // PlayKeeping
    exam::SessionLog &begin(const exam::ExamSession &session, const exam::SessionClock &clock) override;
    void eventDone() override;
    void playEnded(PlayEnd end) override;
    void sessionGone() override;

    // Nothing more is to come: the session is gone, every change it made
    // is committed and its graduation, if it graduated, told.
    bool settled() const { return gone && commitsAwaited == 0 && (!graduated || graduationTold); }

signals:
    // A change kept in the records, or a graduation; told once each.
    void outcomeKept(const app::PlayOutcome &outcome);
    // settled() has become true.
    void settledDown();

private:
    void commit(const records::RecordChange &change);
    void committed(const records::RecordChange &change, const records::RecordBook &bookAfter);
    void tellGraduation(const GraduationKept &graduation);
    void tellIfSettled();
    // The session is let go of: the records' recording ends, the recordings
    // beyond their bound are pruned.
    void letGo();
    void pruneWhenCommitted();
    void dumpState() const;

    Options options;
    const exam::ExamSession *session = nullptr; // from begin() until sessionGone()
    PlayRecorder recordFile{PlayRecorder::Flush::EachLine};
    PlayRecorder recordsRecording{PlayRecorder::Flush::RecordsOwn};
    std::optional<records::HeldRecording> held; // the records' recording, ours while it is written
    std::optional<records::RecordKeeper> keeper;
    records::SessionLogs logs;

    bool ended = false;                // playEnded()
    bool graduated = false;            // through the graduation
    bool graduationCommitting = false; // the keeper reported it: it is told from its commit
    bool graduationTold = false;
    bool gone = false;                 // sessionGone()
    bool settledTold = false;
    int commitsAwaited = 0;    // asked, their `done` still to come
    bool pruneAwaited = false; // the session is gone: prune once they have come
};

} // namespace app
