#pragma once
// What must hold in any play, whatever the player does and however the
// timers interleave. The random plays of the tests and the rules' fuzz
// target both check it after every event.

#include "exam/exam_state.h"
#include "exam/level_in_play.h"
#include "exam/level_table.h"

#include <string_view>

namespace sim {

class PlayInvariants {
public:
    // The state after one event. `armed`: the event was a 確認 that armed a
    // level; `bannerSteps`: how many steps of the failure banner's fall the
    // event made; `droppedTicks`: ticks that fell due for a stopped timer so
    // far. Returns what does not hold, or an empty view when all of it does.
    std::string_view check(const exam::ExamState &s, bool armed, int bannerSteps, long long droppedTicks)
    {
        if (armed) {
            armedOnce = true;
            failedThisPlay = false;
        }

        // The balls move on their grids and within their ranges.
        if (mod(s.ball1.left, 100) != 0 || mod(s.ball1.top, 100) != 40)
            return "ball 1 off its grid";
        if (mod(s.ball2.left, 100) != 80 || mod(s.ball2.top, 100) != 40)
            return "ball 2 off its grid";
        if (s.ball1.left < -100 || s.ball1.left > 4300)
            return "ball 1 Left out of range";
        if (s.ball2.left < -20 || s.ball2.left > 4280)
            return "ball 2 Left out of range";
        if (s.ball1.top < -60 || s.ball1.top > 4040)
            return "ball 1 Top out of range";
        if (s.ball2.top < -60 || s.ball2.top > 4040)
            return "ball 2 Top out of range";

        // The gauges keep their design width until 確認 first empties them,
        // then fill in their steps up to their ends.
        if (!armedOnce) {
            if (s.pkGauge.width != kGaugeDesignWidth || s.delGauge.width != kGaugeDesignWidth)
                return "a gauge moved before any level was armed";
        } else {
            if (s.pkGauge.width < 0 || s.pkGauge.width > 2500 || s.pkGauge.width % 50 != 0)
                return "P.K. gauge off its steps or out of 0..2500";
            if (s.delGauge.width < 0 || s.delGauge.width > 2512 || s.delGauge.width % 4 != 0)
                return "DEL gauge off its steps or out of 0..2512";
        }

        if (s.level < 0 || s.level > exam::kLevelCount)
            return "the level out of 0..7";
        if (s.confirm.enabled && s.level < 1)
            return "確認 enabled with no level chosen";
        if (s.startOver.enabled != s.retry.enabled)
            return "はじめから and つづきから disagree";
        if (!s.deflect.enabled || !s.erase.enabled || !s.quit.enabled)
            return "屈折, 消去 or 終わりにする was disabled";
        if (s.examinerMouthClosed.visible != (s.examinerMouth == exam::Mouth::Closed))
            return "the examiner's mouth and his closed-mouth frame disagree";
        if (mod(s.ceiling.top, 10) != 0)
            return "ceiling off its steps";
        if (mod(s.bug.left, 5) != 0)
            return "poison bug off its steps";
        if (mod(s.failureBanner.top, 60) != 0)
            return "failure banner off its steps";
        if (s.eraseFlash.visible)
            return "the erase flash stayed shown";

        // At most one failure sequence a play, run whole, with everything
        // that moves stopped and the retry menus open.
        if (bannerSteps != 0 && bannerSteps != kBannerStepsBall1 && bannerSteps != kBannerStepsOther)
            return "a failure banner fell a number of steps no failure makes";
        if (bannerSteps > 0) {
            if (failedThisPlay)
                return "a second failure in one play";
            failedThisPlay = true;
            ++failureCount;
            if (exam::levelInPlay(s))
                return "something still moves after a failure";
            if (!s.startOver.enabled)
                return "the retry menus are closed after a failure";
        }

        if (droppedTicks != 0)
            return "a tick fell due for a stopped timer";
        return {};
    }

    int failures() const { return failureCount; }

private:
    // A failure's banner falls in 127 steps (ball 1) or 120 (ball 2, the bug).
    static constexpr int kBannerStepsBall1 = 127;
    static constexpr int kBannerStepsOther = 120;
    // The design width of both gauge fills, before 確認 first empties them.
    static constexpr int kGaugeDesignWidth = 15;

    static int mod(int v, int m) { return ((v % m) + m) % m; }

    bool armedOnce = false;
    bool failedThisPlay = false;
    int failureCount = 0;
};

} // namespace sim
