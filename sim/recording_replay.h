#pragma once
// A recording given to pomuru-sim: played back through the game's own
// replayer (record/replayer.h) on a virtual clock that moves to each
// entry's time, one JSON line of state after each click and tick. Boxes
// are answered at once, as in any script, so nothing ever waits.

#include "exam/exam_session.h"
#include "exam/recording_host.h"
#include "record/replayer.h"

#include <string>
#include <vector>

namespace sim {

class RecordingReplay {
public:
    explicit RecordingReplay(std::vector<record::RecordedEntry> entries);

    // Plays the next entry and appends the state after it to `out` when it
    // was a click or a tick. False once every entry has been played.
    bool playNext(std::string &out);

private:
    exam::RecordingHost recorder;
    exam::VirtualClock clock;
    exam::ExamSession play;
    record::SessionTarget target;
    record::Replayer replayer;
};

} // namespace sim
