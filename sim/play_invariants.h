#pragma once
// What must hold in any play, whatever the player does and however the
// timers interleave. The random plays of the tests and the rules' fuzz
// target both check it after every event.

#include "exam/exam_state.h"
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
        if (mod(s.Image1.left, 100) != 0 || mod(s.Image1.top, 100) != 40)
            return "ball 1 off its grid";
        if (mod(s.Image6.left, 100) != 80 || mod(s.Image6.top, 100) != 40)
            return "ball 2 off its grid";
        if (s.Image1.left < -100 || s.Image1.left > 4300)
            return "ball 1 Left out of range";
        if (s.Image6.left < -20 || s.Image6.left > 4280)
            return "ball 2 Left out of range";
        if (s.Image1.top < -60 || s.Image1.top > 4040)
            return "ball 1 Top out of range";
        if (s.Image6.top < -60 || s.Image6.top > 4040)
            return "ball 2 Top out of range";

        // The gauges keep their design width until 確認 first empties them,
        // then fill in their steps up to their ends.
        if (!armedOnce) {
            if (s.Shape3.width != kGaugeDesignWidth || s.Shape4.width != kGaugeDesignWidth)
                return "a gauge moved before any level was armed";
        } else {
            if (s.Shape3.width < 0 || s.Shape3.width > 2500 || s.Shape3.width % 50 != 0)
                return "P.K. gauge off its steps or out of 0..2500";
            if (s.Shape4.width < 0 || s.Shape4.width > 2512 || s.Shape4.width % 4 != 0)
                return "DEL gauge off its steps or out of 0..2512";
        }

        if (s.reberu < 0 || s.reberu > exam::kLevelCount)
            return "reberu out of 0..7";
        if (s.Command3.enabled && s.reberu < 1)
            return "確認 enabled with no level chosen";
        if (s.hajime.enabled != s.tuduki.enabled)
            return "はじめから and つづきから disagree";
        if (!s.Command1.enabled || !s.Command2.enabled || !s.owari.enabled)
            return "屈折, 消去 or 終わりにする was disabled";
        if (s.Image11.visible != (s.tenmetu == exam::Mouth::Closed))
            return "the examiner's mouth and his closed-mouth frame disagree";
        if (mod(s.Image9.top, 10) != 0)
            return "ceiling off its steps";
        if (mod(s.Image12.left, 5) != 0)
            return "poison bug off its steps";
        if (mod(s.Image4.top, 60) != 0)
            return "failure banner off its steps";
        if (s.Image8.visible)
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
            if (s.timers[exam::TimerId::Timer1].enabled || s.timers[exam::TimerId::Timer2].enabled || s.timers[exam::TimerId::Timer3].enabled || s.timers[exam::TimerId::Timer5].enabled)
                return "something still moves after a failure";
            if (!s.hajime.enabled)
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
