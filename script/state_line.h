#pragma once
// One line of JSON for the state after an event, with the windows loaded and
// what the event showed and played.

#include "exam/exam_state.h"
#include "exam/recording_host.h"

#include <string>

namespace script {

void appendStateLine(std::string &out, const exam::ExamState &state, const exam::RecordingHost &host);

} // namespace script
