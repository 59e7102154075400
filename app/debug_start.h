#pragma once
// A debugging aid, off unless asked for: POMURU_DEBUG_LEVEL=n (1 to 7)
// loads the examination window waiting for level n, the levels before it
// passed by the rules themselves, and POMURU_DEBUG_DEL=w sets the DEL gauge
// to w. Used by tools/take_screenshots.sh to show the later levels, and by
// the tests and the bench to start at a later level.

#include "exam/exam_state.h"

#include <optional>

namespace app {

struct DebugStart {
    int level = 1;
    int delGauge = 0;
    void apply(exam::ExamState &state) const;
};

std::optional<DebugStart> debugStartFromEnvironment();

} // namespace app
