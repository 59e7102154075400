// The examiner talks while the game waits for 確認: the closed-mouth frame
// is hidden and shown in turn over the open-mouth one.

#include "exam/examination.h"

namespace exam {

void Examination::Timer4_Timer()
{
    if (s.tenmetu == Mouth::Closed) {
        s.tenmetu = Mouth::Open;
        s.Image11.visible = false;
        return;
    }
    s.tenmetu = Mouth::Closed;
    s.Image11.visible = true;
}

} // namespace exam
