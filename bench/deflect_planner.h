#pragma once
// A player of the final level that keeps it going: it looks ahead with the
// rules themselves and picks when to press 屈折 so that no ball reaches the
// examinee and the poison bug is squashed before it stings. The bench plays
// with it to keep every timer of level 7 running for a whole measured run.
//
// Play is counted in pairs: a tick of ball 1 and the tick of ball 2 that
// shares its deadline. 屈折 is pressed between two pairs.

#include "exam/examination.h"

#include <array>
#include <cstdint>
#include <vector>

namespace bench {

// The play right after a pair: the state and the next deadline of each
// running timer, in microseconds from the level's start.
struct PlayPoint {
    exam::ExamState state;
    std::array<std::int64_t, exam::kTimers.size()> dueUs{};
    int pair = 0;
};

// Delivers the ticks up to and including the next pair in deadline order
// (in the order of TimerId when due together), as the window's timers do. False
// once the level has failed.
bool advancePair(PlayPoint &point);

// Whether the next ticks of the two balls, with nothing in between, would
// fail the level: what a player sees coming without any plan.
bool nextPairFails(const exam::ExamState &state);

// 屈折 on the state; false when the P.K. gauge was not full.
bool deflect(exam::ExamState &state);
// 確認 on the state: the level waited for starts, its box answered at once.
void confirm(exam::ExamState &state);

struct DeflectPlan {
    int fromPair = 0;                      // the play the plan starts from
    std::vector<exam::ExamState> expected; // after pairs fromPair + 1, + 2, ..., before any press
    std::vector<int> deflectAfter;         // pairs after which 屈折 is pressed, ascending
    bool lastsHorizon = false;             // no failure within the horizon searched

    const exam::ExamState *expectedAfter(int pair) const;
    bool deflectsAfter(int pair) const;
    int lastPair() const { return fromPair + static_cast<int>(expected.size()); }
};

// Searches the times to press 屈折, latest first, for a plan without a
// failure for `horizonPairs`; without one, returns the plan that lasts
// longest. `budget` bounds the number of presses tried.
DeflectPlan planDeflects(const PlayPoint &from, int horizonPairs, int budget = 400);

} // namespace bench
