// A failed level: everything that moves stops, the retry menus open and the
// GAME OVER banner drops into the playfield with a damped bounce.

#include "exam/examination.h"
#include "exam/playfield.h"

#include <array>

namespace exam {

namespace {
// Each bounce goes down and back up by as many steps.
constexpr std::array kBounceWays{kBannerBounceStep, -kBannerBounceStep};
} // namespace

HandlerSteps Examination::failureSequence(FailureVariant variant)
{
    // A ball that reached the examinee leaves the hit mark and plays the
    // collision cue; the bug's sting does neither.
    if (variant != FailureVariant::Bug) {
        s.hitMark.visible = true;
        host.playCue(Cue::Collision);
    }
    s.startOver.enabled = true;
    s.retry.enabled = true;
    s.timers[TimerId::Bug].enabled = false;
    s.timers[TimerId::Ceiling].enabled = false;
    s.confirm.enabled = false;
    s.timers[TimerId::Ball2].enabled = false;
    s.timers[TimerId::Ball1].enabled = false;
    s.failureBanner.visible = true;

    // The fall: drops of kBannerDrop, then bounces j = 0..lastBounce, each
    // (kBannerBounceSteps - j) steps down and as many back, so the banner
    // comes to rest where the drops ended. Ball 1's banner falls one drop
    // less and bounces once more than the others'.
    const int drops = variant == FailureVariant::Ball1 ? 7 : 8;
    const int lastBounce = variant == FailureVariant::Ball1 ? 7 : 6;
    for (int i = 0; i < drops; ++i) {
        s.failureBanner.top += kBannerDrop;
        co_await showStep(Effect::BannerMove);
    }
    for (int j = 0; j <= lastBounce; ++j) {
        for (const int by : kBounceWays) {
            for (int k = 0; k < kBannerBounceSteps - j; ++k) {
                s.failureBanner.top += by;
                co_await showStep(Effect::BannerMove);
            }
        }
    }
}

} // namespace exam
