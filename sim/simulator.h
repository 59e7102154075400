#pragma once
// Runs an event script against the rules, one JSON line of state per event.
// The examination is played as the window plays it, on a virtual clock that
// moves only when the script says so.

#include "exam/exam_session.h"
#include "script/event_line.h"
#include "exam/recording_host.h"

#include <string>

namespace sim {

class Simulator {
public:
    Simulator();

    // Applies one event and appends the state after it to `out`. Once the
    // examination window is unloaded, events change nothing.
    void apply(const script::Event &event, std::string &out);

    const exam::ExamSession &session() const { return play; }
    const exam::RecordingHost &host() const { return recorder; }
    std::int64_t nowUs() const { return clock.nowUs(); }

private:
    exam::RecordingHost recorder;
    exam::VirtualClock clock;
    exam::ExamSession play;
};

} // namespace sim
