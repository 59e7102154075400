// A failed level: everything that moves stops, the retry menus open and the
// GAME OVER banner drops into the playfield with a damped bounce.

#include "exam/examination.h"
#include "exam/playfield.h"

namespace exam {

void Examination::failureSequence(FailureVariant variant)
{
    // A ball that reached the examinee leaves the hit mark and plays the
    // collision cue; the bug's sting does neither.
    if (variant != FailureVariant::Bug) {
        s.Image5.visible = true;
        host.playCue(Cue::OTO1);
    }
    s.hajime.enabled = true;
    s.tuduki.enabled = true;
    s.Timer5.enabled = false;
    s.Timer3.enabled = false;
    s.Command3.enabled = false;
    s.Timer2.enabled = false;
    s.Timer1.enabled = false;
    s.Image4.visible = true;
    // Ball 1's banner falls one drop less and bounces once more than the others'.
    if (variant == FailureVariant::Ball1)
        bannerFall(7, 7);
    else
        bannerFall(8, 6);
}

// Drops of kBannerDrop, then bounces j = 0..lastBounce, each
// (kBannerBounceSteps - j) steps down and as many back, so the banner comes
// to rest where the drops ended.
void Examination::bannerFall(int drops, int lastBounce)
{
    for (int i = 0; i < drops; ++i)
        moveBanner(kBannerDrop);
    for (int j = 0; j <= lastBounce; ++j) {
        for (int k = 0; k < kBannerBounceSteps - j; ++k)
            moveBanner(kBannerBounceStep);
        for (int k = 0; k < kBannerBounceSteps - j; ++k)
            moveBanner(-kBannerBounceStep);
    }
}

void Examination::moveBanner(int by)
{
    s.Image4.top += by;
    host.effectStep(Effect::BannerMove);
}

} // namespace exam
