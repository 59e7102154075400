#include "app/debug_start.h"

#include "exam/examination.h"
#include "exam/gauges.h"
#include "exam/level_table.h"
#include "exam/null_host.h"

#include <QtGlobal>

#include <algorithm>

namespace app {

void DebugStart::apply(exam::ExamState &state) const
{
    // Waiting for `level` as play brings the window there: はじめから, then
    // each level before it armed and passed by an erase with a full DEL gauge.
    exam::NullHost host;
    exam::Examination examination(host, state);
    examination.click(exam::Control::StartOver);
    for (int passed = 1; passed < level; ++passed) {
        examination.click(exam::Control::Confirm);
        examination.mutableState().delGauge.width = exam::kDelErasesAbove + 4;
        examination.click(exam::Control::Erase);
    }
    state = examination.state();
    state.delGauge.width = delGauge;
}

std::optional<DebugStart> debugStartFromEnvironment()
{
    bool ok = false;
    const int level = qEnvironmentVariableIntValue("POMURU_DEBUG_LEVEL", &ok);
    if (!ok || level < 1 || level > exam::kLevelCount)
        return std::nullopt;
    DebugStart start;
    start.level = level;
    // Within the gauge's own range, so the rules never see a value play cannot make.
    start.delGauge = std::clamp(qEnvironmentVariableIntValue("POMURU_DEBUG_DEL"), 0, 2512);
    return start;
}

} // namespace app
