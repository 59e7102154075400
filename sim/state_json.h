#pragma once
// One line of JSON for the state after an event, with the windows loaded and
// what the event showed and played.

#include "exam/exam_state.h"
#include "sim/recording_host.h"

#include <string>

namespace sim {

void appendStateJson(std::string &out, const exam::ExamState &state, const RecordingHost &host);

} // namespace sim
