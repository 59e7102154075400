// The sinking ceiling and the poison bug (毒蟲).

#include "exam/examination.h"
#include "exam/playfield.h"

namespace exam {

void Examination::lowerCeiling()
{
    s.ceiling.top += kCeilingStep; // no floor: it sinks as long as its timer runs
}

namespace {

// A low ball just behind or over the bug squashes it.
bool squashes(const Image &ball, const Image &bug)
{
    return ball.left > bug.left - kSquashBehind && ball.left < bug.left + kSquashAhead
           && ball.top > kSquashTop;
}

} // namespace

HandlerSteps Examination::moveBug()
{
    s.bug.left += kBugStep;
    if (squashes(s.ball1, s.bug)) {
        s.bug.left = kBugSquashedLeft;
        return {};
    }
    if (squashes(s.ball2, s.bug)) {
        s.bug.left = kBugSquashedLeft;
        return {};
    }
    if (s.bug.left > kBugStingLine)
        return failureSequence(FailureVariant::Bug);
    return {};
}

} // namespace exam
