#pragma once
// A host that takes every message box as answered and ignores the rest:
// for running the rules where nothing is shown or heard.

#include "exam/exam_host.h"

namespace exam {

struct NullHost : ExamHost {
    void showMessage(std::string_view) override {}
    void playCue(Cue) override {}
    void effectStep(Effect) override {}
    void graduate() override {}
    void unload() override {}
};

} // namespace exam
