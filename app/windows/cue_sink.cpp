/*
 * Opens a sink that logs each cue's number; its other callbacks keep their do-nothing defaults.
 */
#include "app/windows/cue_sink.h"

#include "app/logging/log_categories.h"

namespace app {

CuePlayersOpener silentCuePlayers()
{
    return [](QObject *, int) -> CueSink {
        return {[](exam::Cue cue) { qCDebug(lcExam) << "cue" << static_cast<int>(cue); }};
    };
}

} // namespace app
