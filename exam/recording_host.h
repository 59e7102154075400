#pragma once
// A host that answers every message box OK at once and writes down what the
// rules showed and played and which windows are loaded: the simulator's, the
// rules tests', and what a state line names (script/state_line.h).

#include "exam/designer_names.h"
#include "exam/exam_host.h"

#include <string>
#include <vector>

namespace exam {

class RecordingHost : public ExamHost {
public:
    WaitEnds showMessage(TextId text) override
    {
        messages.push_back(text);
        return WaitEnds::Now;
    }
    void playCue(Cue cue) override { cues.push_back(cue); }
    WaitEnds effectStep(Effect) override { return WaitEnds::Now; }
    void levelDisplayWritten() override {} // the state line shows the display as it is
    void graduate() override { windows = {std::string(designer::kGraduationWindow)}; }
    void unload() override { windows.clear(); }

    // Clears what one event produced.
    void clearEventLog()
    {
        messages.clear();
        cues.clear();
    }

    std::vector<std::string> windows{std::string(designer::kExamWindow)};
    std::vector<TextId> messages;
    std::vector<Cue> cues;
};

} // namespace exam
