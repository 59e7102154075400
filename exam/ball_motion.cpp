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
BallTick stepBall(Image &ball, std::int16_t &yoko, std::int16_t &tate, const ExamState &s,
                  AfterMove afterMove)
{
    // Wall tests, all on the position at the start of the tick.
    const int left = ball.left;
    const int top = ball.top;
    if (left > kWallRight)
        yoko = 1;
    if (left < kWallLeft)
        yoko = 0;
    if (top < kWallTop)
        tate = 1;
    if (top > kWallBottom)
        tate = 0;

    if (yoko == 0)
        ball.left += kBallStep;
    if (yoko == 1)
        ball.left -= kBallStep;
    if (tate == 0)
        ball.top -= kBallStep;
    if (tate == 1)
        ball.top += kBallStep;

    afterMove();

    if (hasCeilingTest(s.reberu) && s.Image9.top + kCeilingLineOffset > ball.top) {
        tate = 1;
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
