#pragma once
// A host that takes every message box as answered and ignores the rest:
// for running the rules where nothing is shown or heard.

#include "exam/exam_host.h"

namespace exam {

struct NullHost : ExamHost {
    WaitEnds showMessage(TextId) override { return WaitEnds::Now; }
    void playCue(Cue) override {}
    WaitEnds effectStep(Effect) override { return WaitEnds::Now; }
    void levelDisplayWritten() override {}
    void graduate() override {}
    void unload() override {}
};

} // namespace exam
