#pragma once
// A debugging aid, off unless asked for: POMURU_DEBUG_LEVEL=n (1 to 7)
// loads the examination window waiting for level n, as if the levels before
// had been passed, and POMURU_DEBUG_DEL=w sets the DEL gauge to w. Used by
// tools/take_screenshots.sh to show the later levels.

#include "exam_state.h"

#include <functional>
#include <optional>

namespace app {

struct DebugStart {
    int level = 1;
    int delGauge = 0;
    void apply(exam::ExamState &state) const;
};

std::optional<DebugStart> debugStartFromEnvironment();

} // namespace app
