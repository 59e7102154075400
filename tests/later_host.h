#pragma once
// An examination session whose host answers its boxes and shows its effect
// steps later, as the examination window does: each ends only when the test
// says so (ExamSession::waitOver()). The session's log is written down too,
// as a recording would keep it.

#include "exam/exam_session.h"
#include "exam/recording_host.h"

#include <optional>
#include <string>
#include <vector>

struct LaterHost : exam::RecordingHost {
    exam::WaitEnds showMessage(exam::TextId text) override
    {
        messages.push_back(text);
        return exam::WaitEnds::Later;
    }
    exam::WaitEnds effectStep(exam::Effect effect) override
    {
        effects.push_back(effect);
        return exam::WaitEnds::Later;
    }
    void unload() override
    {
        ++unloads;
        RecordingHost::unload();
    }
    std::vector<exam::Effect> effects;
    int unloads = 0;
};

struct LogTape : exam::SessionLog {
    void clicked(exam::Control) override { lines.push_back("click"); }
    void ticked(exam::TimerId) override { lines.push_back("tick"); }
    void answered() override { lines.push_back("answered"); }
    void paused() override { lines.push_back("paused"); }
    void resumed() override { lines.push_back("resumed"); }
    std::vector<std::string> lines;
};

struct LaterSession {
    LaterHost host;
    exam::VirtualClock clock;
    LogTape log;
    std::optional<exam::ExamSession> session;

    // 確認 waits for its click at `level`, with `initial` as the rest of
    // the state.
    explicit LaterSession(int level, exam::ExamState initial = {})
    {
        initial.level = level;
        initial.confirm.enabled = true;
        session.emplace(host, clock, initial);
        session->setLog(&log);
    }

    exam::ExamSession &play() { return *session; }
    exam::ExamState &state() { return session->mutableState(); }
    void advanceMs(std::int64_t ms) { clock.set(clock.nowUs() + ms * 1000); }

    // 確認 and its box answered: the level in play.
    void armLevel()
    {
        session->click(exam::Control::Confirm);
        session->waitOver();
    }
    // Each effect step shown for its time, up to the handler's box or its end.
    void showStepsUntilBox()
    {
        while (session->waiting() && !session->boxOpen())
            session->waitOver();
    }
    // 消去 with a full DEL gauge: the level passes, through its flash, to its box.
    void eraseToTheBox()
    {
        state().delGauge.width = 2512;
        session->click(exam::Control::Erase);
        showStepsUntilBox();
    }
};
