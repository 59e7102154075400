// The examiner talks while the game waits for 確認: the closed-mouth frame
// is hidden and shown in turn over the open-mouth one.

#include "exam/examination.h"

namespace exam {

void Examination::examinerTalks()
{
    if (s.examinerMouth == Mouth::Closed) {
        s.examinerMouth = Mouth::Open;
        s.examinerMouthClosed.visible = false;
        return;
    }
    s.examinerMouth = Mouth::Closed;
    s.examinerMouthClosed.visible = true;
}

} // namespace exam
