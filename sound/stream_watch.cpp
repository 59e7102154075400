/*
 * Compares each look's two counters with the last look's and times how long neither has changed.
 */
#include "sound/stream_watch.h"

namespace sound {

StreamWatch::Verdict StreamWatch::look(Clock::time_point now, std::int64_t taken, std::int64_t played)
{
    // A first look has nothing to compare with, so it never counts as movement.
    const bool moving = looked && (taken != lastTaken || played != lastPlayed);
    looked = true;
    lastTaken = taken;
    lastPlayed = played;
    if (moving) {
        moved = true;
        lastMove = now;
        return Verdict::Playing;
    }
    if (!moved)
        return Verdict::Starting;
    return now - lastMove >= kStoppedAfter ? Verdict::Stopped : Verdict::Playing;
}

} // namespace sound
