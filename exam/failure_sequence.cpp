// A failed level: everything that moves stops, the retry menus open and the
// GAME OVER banner drops into the playfield with a damped bounce.

#include "examination.h"

namespace exam {

void Examination::failureSequence(FailureVariant variant)
{
    switch (variant) {
    case FailureVariant::Ball1:
        s.Image5.visible = true;
        host.playCue(Cue::OTO1);
        s.hajime.enabled = true;
        s.tuduki.enabled = true;
        s.Timer5.enabled = false;
        s.Timer3.enabled = false;
        s.Command3.enabled = false;
        s.Timer2.enabled = false;
        s.Timer1.enabled = false;
        s.Image4.visible = true;
        bannerFall(7, 7);
        break;
    case FailureVariant::Ball2:
        host.playCue(Cue::OTO1);
        s.Image5.visible = true;
        s.hajime.enabled = true;
        s.tuduki.enabled = true;
        s.Timer5.enabled = false;
        s.Timer3.enabled = false;
        s.Command3.enabled = false;
        s.Timer2.enabled = false;
        s.Timer1.enabled = false;
        s.Image4.visible = true;
        bannerFall(8, 6);
        break;
    case FailureVariant::Bug:
        s.hajime.enabled = true;
        s.tuduki.enabled = true;
        s.Timer3.enabled = false;
        s.Command3.enabled = false;
        s.Timer2.enabled = false;
        s.Timer1.enabled = false;
        s.Image4.visible = true;
        s.Timer5.enabled = false;
        bannerFall(8, 6);
        break;
    }
}

// Drops of 300 twips, then bounces j = 0..lastBounce, each (11 - j) x 60
// twips down and back, so the banner comes to rest where the drops ended.
void Examination::bannerFall(int drops, int lastBounce)
{
    for (int i = 0; i < drops; ++i)
        moveBanner(300);
    for (int j = 0; j <= lastBounce; ++j) {
        for (int k = 0; k < 11 - j; ++k)
            moveBanner(60);
        for (int k = 0; k < 11 - j; ++k)
            moveBanner(-60);
    }
}

void Examination::moveBanner(int by)
{
    s.Image4.top += by;
    host.effectStep(Effect::BannerMove);
}

} // namespace exam
