// 消去: with a full DEL gauge the balls vanish under the CLEAR flash and
// the level is passed.

#include "exam/examination.h"
#include "exam/gauges.h"
#include "exam/level_table.h"
#include "exam/playfield.h"

namespace exam {

HandlerSteps Examination::erase()
{
    if (!(s.delGauge.width > kDelErasesAbove))
        co_return;
    host.playCue(Cue::Erase);

    s.ball1.visible = false;
    co_await showStep(Effect::ErasePause); // the first pause, ball 1 already hidden
    s.ball2.visible = false;
    s.timers[TimerId::Ball1].enabled = false;
    s.timers[TimerId::Ball2].enabled = false;

    s.eraseFlash.height = kFlashStartHeight;
    s.eraseFlash.width = kFlashStartWidth;
    s.eraseFlash.visible = true;
    co_await showStep(Effect::FlashGrow);
    s.timers[TimerId::Bug].enabled = false;
    for (int step = 0; step < kFlashGrowSteps; ++step) {
        s.eraseFlash.height += kFlashGrowHeight;
        s.eraseFlash.width += kFlashGrowWidth;
        co_await showStep(Effect::FlashGrow);
    }

    s.timers[TimerId::Ball1].enabled = false; // already stopped above; changes nothing
    co_await showStep(Effect::ErasePause); // the second pause

    co_await askPlayer(TextId::EraseDone);

    s.eraseFlash.visible = false;
    s.delGauge.width = 0;
    s.ball1.top = kBallStartTop;
    s.ball1.left = kBall1StartLeft;
    s.ball2.top = kBallStartTop;
    s.ball2.left = kBall2StartLeft;
    s.confirm.enabled = true;
    s.timers[TimerId::Examiner].enabled = true;
    s.timers[TimerId::Ceiling].enabled = false;
    advanceRule();
}

} // namespace exam
