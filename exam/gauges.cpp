// The gauges fill in ball 1's tick; 屈折 spends a full P.K. gauge.

#include "exam/examination.h"
#include "exam/gauges.h"

namespace exam {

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
    s.yoko1 = s.yoko1 == 0 ? 1 : 0;
    s.yoko2 = s.yoko2 == 0 ? 1 : 0;
    s.Shape3.width = 0;
}

} // namespace exam
