#pragma once
// The simulator's side of the rules' door: message boxes are answered OK at
// once, cues and boxes are written down, window changes are remembered.

#include "exam/designer_names.h"
#include "exam/exam_host.h"

#include <string>
#include <vector>

namespace sim {

class RecordingHost : public exam::ExamHost {
public:
    exam::WaitEnds showMessage(exam::TextId text) override
    {
        messages.push_back(text);
        return exam::WaitEnds::Now;
    }
    void playCue(exam::Cue cue) override { cues.push_back(cue); }
    exam::WaitEnds effectStep(exam::Effect) override { return exam::WaitEnds::Now; }
    void levelDisplayWritten() override {} // the state line shows the display as it is
    void graduate() override { windows = {std::string(exam::designer::kGraduationWindow)}; }
    void unload() override { windows.clear(); }

    // Clears what one event produced.
    void clearEventLog()
    {
        messages.clear();
        cues.clear();
    }

    std::vector<std::string> windows{std::string(exam::designer::kExamWindow)};
    std::vector<exam::TextId> messages;
    std::vector<exam::Cue> cues;
};

} // namespace sim
