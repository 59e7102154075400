// 消去: with a full DEL gauge the balls vanish under the CLEAR flash and
// the level is passed.

#include "examination.h"
#include "gauges.h"
#include "level_table.h"
#include "playfield.h"

namespace exam {

void Examination::Command2_Click()
{
    if (!(s.Shape4.width > kDelErasesAbove))
        return;
    host.playCue(Cue::OTO2);

    s.Image1.visible = false; // the first pause
    host.effectStep(Effect::ErasePause);
    s.Image6.visible = false;
    s.Timer1.enabled = false;
    s.Timer2.enabled = false;

    s.Image8.height = 135;
    s.Image8.width = 200;
    s.Image8.visible = true;
    host.effectStep(Effect::FlashGrow);
    s.Timer5.enabled = false;
    for (int step = 0; step <= 30; ++step) {
        s.Image8.height += 80;
        s.Image8.width += 140;
        host.effectStep(Effect::FlashGrow);
    }

    s.Timer1.enabled = false; // the second pause
    host.effectStep(Effect::ErasePause);

    host.showMessage(kEraseMessage);

    s.Image8.visible = false;
    s.Shape4.width = 0;
    s.Image1.top = kBallStartTop;
    s.Image1.left = kBall1StartLeft;
    s.Image6.top = kBallStartTop;
    s.Image6.left = kBall2StartLeft;
    s.Command3.enabled = true;
    s.Timer4.enabled = true;
    s.Timer3.enabled = false;
    advanceRule();
}

} // namespace exam
