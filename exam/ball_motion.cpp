// The two ポムル: one diagonal step per tick, turned at the walls and, in
// the ceiling levels, at the ceiling line; a ball in the zone over the
// examinee fails the level.

#include "exam/examination.h"
#include "exam/level_table.h"
#include "exam/playfield.h"

namespace exam {

namespace {

enum class BallTick { Ended, HitPlayer };

// Steps 1, 2, 4 and 5 of a ball's tick; the caller runs step 3 (the gauges)
// between the move and the ceiling test through `afterMove`.
template <typename AfterMove>
BallTick stepBall(Image &ball, Sideways &sideways, Vertical &vertical, const ExamState &s,
                  AfterMove afterMove)
{
    // Wall tests, all on the position at the start of the tick.
    const int left = ball.left;
    const int top = ball.top;
    if (left > kWallRight)
        sideways = Sideways::Left;
    if (left < kWallLeft)
        sideways = Sideways::Right;
    if (top < kWallTop)
        vertical = Vertical::Down;
    if (top > kWallBottom)
        vertical = Vertical::Up;

    ball.left += sideways == Sideways::Right ? kBallStep : -kBallStep;
    ball.top += vertical == Vertical::Up ? -kBallStep : kBallStep;

    afterMove();

    if (hasCeilingTest(s.reberu) && s.Image9.top + kCeilingLineOffset > ball.top) {
        vertical = Vertical::Down;
        return BallTick::Ended;
    }
    if (inHitZone(ball))
        return BallTick::HitPlayer;
    return BallTick::Ended;
}

} // namespace

HandlerSteps Examination::Timer1_Timer()
{
    if (stepBall(s.Image1, s.yoko1, s.tate1, s, [this] { gaugeStep(); }) == BallTick::HitPlayer)
        return failureSequence(FailureVariant::Ball1);
    return {};
}

HandlerSteps Examination::Timer2_Timer()
{
    if (stepBall(s.Image6, s.yoko2, s.tate2, s, [] {}) == BallTick::HitPlayer)
        return failureSequence(FailureVariant::Ball2);
    return {};
}

} // namespace exam
