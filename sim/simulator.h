#pragma once
// Runs an event script against the rules, one JSON line of state per event.

#include "sim/event_script.h"
#include "sim/recording_host.h"
#include "sim/virtual_timers.h"

#include <string>

namespace sim {

class Simulator {
public:
    Simulator();

    // Applies one event and appends the state after it to `out`. Once the
    // examination window is unloaded, events change nothing.
    void apply(const Event &event, std::string &out);

    const exam::Examination &examination() const { return exam; }
    const RecordingHost &host() const { return recorder; }
    const VirtualTimers &timers() const { return schedule; }

private:
    RecordingHost recorder;
    exam::Examination exam;
    VirtualTimers schedule;
};

} // namespace sim
