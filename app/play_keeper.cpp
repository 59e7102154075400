// The keeping of a play; see play_keeper.h.

#include "app/play_keeper.h"

#include "app/logging/log_categories.h"
#include "app/players_records.h"
#include "exam/designer_names.h"
#include "exam/recording_host.h"
#include "script/state_line.h"

#include <QFile>
#include <QPointer>

#include <algorithm>

namespace app {

namespace {

// The graduation as `book` holds it, with its rank; not among the ten:
// its own time, and no rank.
GraduationKept keptGraduation(const records::GraduationRecord &graduation, const records::RecordBook &book)
{
    const auto &kept = book.graduations;
    const auto same = [&graduation](const records::GraduationRecord &g) {
        return g.date == graduation.date && g.timeUs == graduation.timeUs && g.failures == graduation.failures
               && g.recording == graduation.recording;
    };
    const auto found = std::find_if(kept.begin(), kept.end(), same);
    if (found == kept.end())
        return {true, graduation.timeUs, graduation.failures, std::nullopt};
    return {true, found->timeUs, found->failures, static_cast<int>(found - kept.begin()) + 1};
}

} // namespace

PlayKeeper::PlayKeeper(Options options, QObject *parent) : QObject(parent), options(std::move(options)) {}

PlayKeeper::~PlayKeeper()
{
    letGo(); // its window is gone already: the flow keeps this one longer
}

exam::SessionLog &PlayKeeper::begin(const exam::ExamSession &playing, const exam::SessionClock &clock)
{
    session = &playing;
    // The game's clock, for a recording, starts with the window.
    if (!options.recordTo.isEmpty() && recordFile.open(options.recordTo)) {
        recordFile.startClock(clock);
        logs.add(&recordFile);
    }
    if (options.records && options.commit) {
        records::CommitQueue &store = *options.records;
        held = store.newRecording();
        tellRecordsReport(store); // a recordings directory that could not be made
        keeper.emplace(playing, clock, [this](const records::RecordChange &change) { commit(change); },
                       options.dateNow);
        if (held && recordsRecording.open(QString::fromStdString(held->path().string()))) {
            recordsRecording.startClock(clock);
            logs.add(&recordsRecording);
            keeper->setRecording(held->name());
        }
        logs.add(&*keeper);
    }
    return logs;
}

void PlayKeeper::eventDone()
{
    if (keeper)
        keeper->eventDone();
}

void PlayKeeper::playEnded(PlayEnd end)
{
    if (std::exchange(ended, true) || !session)
        return;
    graduated = end == PlayEnd::Graduated;
    recordFile.end();
    recordsRecording.end();
    // The keeper's last look, the rules having unloaded the window: what
    // the play ended with goes to the records before the window goes.
    eventDone();
    dumpState();
    if (graduated && !graduationCommitting)
        tellGraduation({}); // nothing of it kept
}

void PlayKeeper::sessionGone()
{
    letGo();
    tellIfSettled();
}

void PlayKeeper::letGo()
{
    if (std::exchange(gone, true))
        return;
    if (!ended)
        recordsRecording.end(); // destroyed while loaded: the recording ends with it
    if (keeper) {
        logs.remove(&*keeper);
        keeper.reset();
    }
    session = nullptr;
    held.reset(); // the recording is no longer being written: prune() may judge it
    pruneAwaited = options.records && options.commit;
    pruneWhenCommitted();
}

// Once the records hold the play (its recording as the last play, perhaps
// a graduation's), so that its own recording is judged as it is kept.
void PlayKeeper::pruneWhenCommitted()
{
    if (pruneAwaited && commitsAwaited == 0) {
        pruneAwaited = false;
        options.records->prune(reportOnGuiThread(*options.records));
    }
}

void PlayKeeper::commit(const records::RecordChange &change)
{
    if (std::holds_alternative<records::Graduated>(change))
        graduationCommitting = true;
    ++commitsAwaited;
    options.commit(change, [self = QPointer<PlayKeeper>(this), change](const records::RecordBook &bookAfter) {
        if (!self)
            return;
        --self->commitsAwaited;
        self->committed(change, bookAfter);
        if (!self)
            return;
        self->pruneWhenCommitted();
        self->tellIfSettled();
    });
}

void PlayKeeper::committed(const records::RecordChange &change, const records::RecordBook &bookAfter)
{
    if (const auto *cleared = std::get_if<records::LevelCleared>(&change)) {
        const bool inRange = cleared->level >= 1 && cleared->level <= records::kLevelCount;
        const bool best = inRange
                          && bookAfter.levels[static_cast<std::size_t>(cleared->level - 1)].bestClearUs
                                 == cleared->timeUs;
        emit outcomeKept(LevelClearKept{cleared->level, cleared->timeUs, best});
    } else if (const auto *graduation = std::get_if<records::Graduated>(&change)) {
        tellGraduation(keptGraduation(graduation->graduation, bookAfter));
    }
}

void PlayKeeper::tellGraduation(const GraduationKept &graduation)
{
    if (std::exchange(graduationTold, true))
        return;
    qCDebug(lcExam) << "graduated; counted" << graduation.counted << "in" << graduation.timeUs << "us, rank"
                    << graduation.rank.value_or(0);
    emit outcomeKept(graduation);
    tellIfSettled();
}

void PlayKeeper::tellIfSettled()
{
    if (settled() && !std::exchange(settledTold, true))
        emit settledDown();
}

// The state as the window leaves it, as pomuru-sim prints a state: so a
// play and its replay, in the window and in the simulator, can be compared.
void PlayKeeper::dumpState() const
{
    if (options.dumpStateTo.isEmpty() || !session)
        return;
    exam::RecordingHost windows;
    windows.windows.clear();
    if (graduated)
        windows.windows = {std::string(exam::designer::kGraduationWindow)};
    std::string line;
    script::appendStateLine(line, session->state(), windows);
    QFile file(options.dumpStateTo);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(line.data(), static_cast<qint64>(line.size())) != static_cast<qint64>(line.size()))
        qCWarning(lcExam).noquote() << tr("状態を %1 に書けません").arg(options.dumpStateTo);
}

} // namespace app
