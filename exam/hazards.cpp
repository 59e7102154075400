// The sinking ceiling and the poison bug (毒蟲).

#include "exam/examination.h"
#include "exam/playfield.h"

namespace exam {

void Examination::Timer3_Timer()
{
    s.Image9.top += kCeilingStep; // no floor: it sinks as long as its timer runs
}

namespace {

// A low ball just behind or over the bug squashes it.
bool squashes(const Image &ball, const Image &bug)
{
    return ball.left > bug.left - kSquashBehind && ball.left < bug.left + kSquashAhead
           && ball.top > kSquashTop;
}

} // namespace

HandlerSteps Examination::Timer5_Timer()
{
    s.Image12.left += kBugStep;
    if (squashes(s.Image1, s.Image12)) {
        s.Image12.left = kBugSquashedLeft;
        return {};
    }
    if (squashes(s.Image6, s.Image12)) {
        s.Image12.left = kBugSquashedLeft;
        return {};
    }
    if (s.Image12.left > kBugStingLine)
        return failureSequence(FailureVariant::Bug);
    return {};
}

} // namespace exam
