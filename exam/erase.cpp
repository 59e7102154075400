// 消去: with a full DEL gauge the balls vanish under the CLEAR flash and
// the level is passed.

#include "exam/examination.h"
#include "exam/gauges.h"
#include "exam/level_table.h"
#include "exam/playfield.h"

namespace exam {

HandlerSteps Examination::Command2_Click()
{
    if (!(s.Shape4.width > kDelErasesAbove))
        co_return;
    host.playCue(Cue::OTO2);

    s.Image1.visible = false;
    co_await showStep(Effect::ErasePause); // the first pause, ball 1 already hidden
    s.Image6.visible = false;
    s.timers[TimerId::Timer1].enabled = false;
    s.timers[TimerId::Timer2].enabled = false;

    s.Image8.height = kFlashStartHeight;
    s.Image8.width = kFlashStartWidth;
    s.Image8.visible = true;
    co_await showStep(Effect::FlashGrow);
    s.timers[TimerId::Timer5].enabled = false;
    for (int step = 0; step < kFlashGrowSteps; ++step) {
        s.Image8.height += kFlashGrowHeight;
        s.Image8.width += kFlashGrowWidth;
        co_await showStep(Effect::FlashGrow);
    }

    s.timers[TimerId::Timer1].enabled = false; // already stopped above; changes nothing
    co_await showStep(Effect::ErasePause); // the second pause

    co_await askPlayer(TextId::EraseDone);

    s.Image8.visible = false;
    s.Shape4.width = 0;
    s.Image1.top = kBallStartTop;
    s.Image1.left = kBall1StartLeft;
    s.Image6.top = kBallStartTop;
    s.Image6.left = kBall2StartLeft;
    s.Command3.enabled = true;
    s.timers[TimerId::Timer4].enabled = true;
    s.timers[TimerId::Timer3].enabled = false;
    advanceRule();
}

} // namespace exam
