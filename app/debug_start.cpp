#include "debug_start.h"

#include "level_table.h"

#include <QtGlobal>

#include <algorithm>

namespace app {

void DebugStart::apply(exam::ExamState &state) const
{
    // Waiting for `level`, as after the erase that passed the level before.
    state.reberu = static_cast<std::int16_t>(level);
    state.hajime.enabled = false;
    state.tuduki.enabled = false;
    state.Command3.enabled = true;
    state.Timer4.enabled = true;
    state.Text2 = level == 1 ? exam::kFirstMessage : exam::kAdvanceMessages.at(level - 2);
    state.Shape4.width = delGauge;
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
