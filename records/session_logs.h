#pragma once
// The session has one log; the play recorder and the record keeper both
// listen. This hands every event to each of them, in the order added.

#include "exam/exam_session.h"

#include <vector>

namespace records {

class SessionLogs final : public exam::SessionLog {
public:
    // Not owned; null is ignored.
    void add(exam::SessionLog *log);
    void remove(exam::SessionLog *log);

    void clicked(exam::Control control) override;
    void ticked(exam::TimerId timer) override;
    void answered() override;
    void paused() override;
    void resumed() override;

private:
    std::vector<exam::SessionLog *> logs;
};

} // namespace records
