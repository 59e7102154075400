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

    if (hasCeilingTest(s.level) && s.ceiling.top + kCeilingLineOffset > ball.top) {
        vertical = Vertical::Down;
        return BallTick::Ended;
    }
    if (inHitZone(ball))
        return BallTick::HitPlayer;
    return BallTick::Ended;
}

} // namespace

HandlerSteps Examination::moveBall1()
{
    if (stepBall(s.ball1, s.ball1Sideways, s.ball1Vertical, s, [this] { gaugeStep(); }) == BallTick::HitPlayer)
        return failureSequence(FailureVariant::Ball1);
    return {};
}

HandlerSteps Examination::moveBall2()
{
    if (stepBall(s.ball2, s.ball2Sideways, s.ball2Vertical, s, [] {}) == BallTick::HitPlayer)
        return failureSequence(FailureVariant::Ball2);
    return {};
}

} // namespace exam
