/*
 * Looks ahead in the play by running the examination's rules on copies of its state. A depth-first
 * search plays on to the first failure, then tries presses backwards from there and searches on
 * from each accepted one. It keeps only the pairs to press after, so planDeflects plays the chosen
 * line once more to record the states expected on the way. The helpers wrap a state in an
 * Examination for each step and copy the result out again.
 */
#include "bench/deflect_planner.h"

#include "exam/null_host.h"
#include "exam/timer_pacing.h"

#include <algorithm>

namespace bench {

namespace {

// One host per thread, since the planner's worker and the window's thread both run these helpers.
exam::NullHost &silentHost()
{
    thread_local exam::NullHost host;
    return host;
}

struct Outcome {
    std::vector<int> deflectAfter;
    int lastsTo = 0; // the last pair played without a failure
};

// Plays on from `start` without pressing anything, keeping each pair's play;
// then tries a press after each of those pairs, latest first.
Outcome search(const PlayPoint &start, int endPair, int &budget)
{
    std::vector<PlayPoint> played{start};
    PlayPoint point = start;
    // A failing pair is not saved, so the last entry is the last good play: from pair 10 with a
    // failure in pair 14, `played` holds 10 to 13 and presses are tried after 13, 12 and 11.
    while (point.pair < endPair && advancePair(point))
        played.push_back(point);
    Outcome best{{}, played.back().pair};
    if (best.lastsTo >= endPair)
        return best;

    // The press after the start itself was decided by the caller.
    for (std::size_t i = played.size() - 1; i >= 1 && budget > 0; --i) {
        PlayPoint pressed = played[i];
        if (!deflect(pressed.state))
            continue;
        // Shared by reference through the whole recursion, so deep branches use up tries of the
        // outer loops.
        --budget;
        Outcome outcome = search(pressed, endPair, budget);
        if (outcome.lastsTo > best.lastsTo) {
            // Presses found deeper come later, so putting this one in front keeps the list
            // ascending, as binary_search in deflectsAfter needs.
            outcome.deflectAfter.insert(outcome.deflectAfter.begin(), pressed.pair);
            best = std::move(outcome);
            if (best.lastsTo >= endPair)
                break;
        }
    }
    return best;
}

} // namespace

bool advancePair(PlayPoint &point)
{
    exam::Examination examination(silentHost(), std::move(point.state));
    for (;;) {
        std::size_t next = exam::kTimers.size();
        for (std::size_t i = 0; i < exam::kTimers.size(); ++i) {
            if (examination.timer(exam::kTimers[i]).enabled
                && (next == exam::kTimers.size() || point.dueUs[i] < point.dueUs[next]))
                next = i;
        }
        if (next == exam::kTimers.size())
            break;
        const exam::TimerId id = exam::kTimers[next];
        // Counted from the old deadline, with the interval as it stood before the tick.
        point.dueUs[next] += exam::effectiveIntervalUs(examination.timer(id).interval);
        examination.tick(id);
        if (!examination.state().timers[exam::TimerId::Ball1].enabled) // every failure stops ball 1
            break;
        if (id == exam::TimerId::Ball2) {
            ++point.pair;
            point.state = examination.state();
            return true;
        }
    }
    point.state = examination.state();
    return false;
}

bool nextPairFails(const exam::ExamState &state)
{
    exam::Examination probe(silentHost(), state);
    probe.tick(exam::TimerId::Ball1);
    probe.tick(exam::TimerId::Ball2);
    return !probe.state().timers[exam::TimerId::Ball1].enabled;
}

bool deflect(exam::ExamState &state)
{
    exam::Examination examination(silentHost(), std::move(state));
    const int before = examination.state().pkGauge.width;
    examination.click(exam::Control::Deflect);
    state = examination.state();
    return state.pkGauge.width != before;
}

void confirm(exam::ExamState &state)
{
    exam::Examination examination(silentHost(), std::move(state));
    examination.click(exam::Control::Confirm);
    state = examination.state();
}

const exam::ExamState *DeflectPlan::expectedAfter(int pair) const
{
    // With fromPair 10, pair 11 maps to index 0 and pair 10 to -1, which has no expected state.
    const int index = pair - fromPair - 1;
    if (index < 0 || index >= static_cast<int>(expected.size()))
        return nullptr;
    return &expected[static_cast<std::size_t>(index)];
}

bool DeflectPlan::deflectsAfter(int pair) const
{
    return std::binary_search(deflectAfter.begin(), deflectAfter.end(), pair);
}

DeflectPlan planDeflects(const PlayPoint &from, int horizonPairs, int budget)
{
    const int endPair = from.pair + horizonPairs;
    const Outcome outcome = search(from, endPair, budget);

    DeflectPlan plan;
    plan.fromPair = from.pair;
    plan.deflectAfter = outcome.deflectAfter;
    plan.lastsHorizon = outcome.lastsTo >= endPair;
    PlayPoint point = from;
    while (point.pair < outcome.lastsTo && advancePair(point)) {
        plan.expected.push_back(point.state); // as it is seen before the press
        if (plan.deflectsAfter(point.pair))
            deflect(point.state);
    }
    return plan;
}

} // namespace bench
