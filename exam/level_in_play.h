#pragma once
// When the player can pause: while a level is in play, that is while any of
// the timers that move the balls, the ceiling or the bug runs. Waiting for
// 確認 (only the examiner talks), after a failure and before the first level
// nothing moves, so there is nothing to pause. The window and the simulator
// ask the same question here, so a pause means the same in both.

#include "exam/exam_state.h"

namespace exam {

inline bool levelInPlay(const ExamState &s)
{
    return s.timers[TimerId::Ball1].enabled || s.timers[TimerId::Ball2].enabled
           || s.timers[TimerId::Ceiling].enabled || s.timers[TimerId::Bug].enabled;
}

} // namespace exam
