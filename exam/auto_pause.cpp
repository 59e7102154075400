/*
 * Reports a leave at once, or keeps it in `afterHandler` until the running handler ends.
 */
#include "exam/auto_pause.h"

#include <utility>

namespace exam {

bool AutoPause::playerLeft(bool paused, bool handlerBusy)
{
    if (!isOn || !hadIt || paused)
        return false;
    if (!handlerBusy)
        return true;
    afterHandler = true;
    return false;
}

bool AutoPause::handlerEnded(bool playerAway)
{
    // Clears the flag even when the player is back, so an old leave cannot pause a later handler.
    return std::exchange(afterHandler, false) && playerAway;
}

} // namespace exam
