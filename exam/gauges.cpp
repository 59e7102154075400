// The gauges fill in ball 1's tick; 屈折 spends a full P.K. gauge.

#include "exam/examination.h"
#include "exam/gauges.h"

namespace exam {

namespace {

Sideways reversed(Sideways way)
{
    return way == Sideways::Right ? Sideways::Left : Sideways::Right;
}

} // namespace

void Examination::gaugeStep()
{
    if (s.pkGauge.width < kPkFull)
        s.pkGauge.width += kPkStep;
    if (s.pkGauge.width >= kPkFull && s.delGauge.width < kDelGrowsBelow)
        s.delGauge.width += kDelStep;
}

void Examination::deflect()
{
    if (s.pkGauge.width < kPkFull)
        return;
    host.playCue(Cue::Deflect);
    s.ball1Sideways = reversed(s.ball1Sideways);
    s.ball2Sideways = reversed(s.ball2Sideways);
    s.pkGauge.width = 0;
}

} // namespace exam
