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
    if (s.Shape3.width < kPkFull)
        s.Shape3.width += kPkStep;
    if (s.Shape3.width >= kPkFull && s.Shape4.width < kDelGrowsBelow)
        s.Shape4.width += kDelStep;
}

void Examination::Command1_Click()
{
    if (s.Shape3.width < kPkFull)
        return;
    host.playCue(Cue::OTO3);
    s.yoko1 = reversed(s.yoko1);
    s.yoko2 = reversed(s.yoko2);
    s.Shape3.width = 0;
}

} // namespace exam
