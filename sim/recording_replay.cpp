#include "sim/recording_replay.h"

#include "script/state_line.h"

#include <algorithm>

namespace sim {

RecordingReplay::RecordingReplay(std::vector<record::RecordedEntry> entries)
    : play(recorder, clock), target(play), replayer(play, target, std::move(entries), clock.nowUs())
{
}

bool RecordingReplay::playNext(std::string &out)
{
    const record::RecordedEntry *entry = replayer.next();
    if (!entry)
        return false;
    const bool event = entry->kind == record::EntryKind::Click || entry->kind == record::EntryKind::Tick;
    clock.set(std::max(clock.nowUs(), replayer.nextDueUs().value_or(clock.nowUs())));
    if (event)
        recorder.clearEventLog();
    // With every box answered at once no handler is left waiting, so each
    // entry plays when it is due.
    if (replayer.playDue(clock.nowUs()) != record::Replayer::Step::Played)
        return false;
    if (event)
        script::appendStateLine(out, play.state(), recorder);
    return true;
}

} // namespace sim
