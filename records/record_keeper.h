#pragma once
// Keeps the records of the examination a session plays: it hears the
// session's events (as its log, through SessionLogs beside the recorder),
// looks at what each handler did from the session's state, and reports the
// changes to the records through `sink`. It never touches the session: a
// play goes the same with or without it.
//
// A level's time is the time its balls were in play on the session's clock,
// from its arming by 確認 to the successful 消去: paused, with a box open,
// while an effect step is shown (the failure banner's fall, the erase's
// flash) it does not count. A run starts with はじめから and then 確認 at
// level 1; つづきから retries stay in it; it ends as a graduation when level 7
// is erased, or without one at はじめから or when the window unloads.
//
// The session's owner calls eventDone() after each click, tick (or runDue),
// waitOver and close returns, so the keeper sees the state the handler left.

#include "exam/exam_session.h"
#include "exam/session_clock.h"
#include "records/record_book.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace records {

class RecordKeeper final : public exam::SessionLog {
public:
    using Sink = std::function<void(const RecordChange &)>;
    using DateNow = std::function<std::string()>; // "2027-01-03T17:05:00"

    RecordKeeper(const exam::ExamSession &session, const exam::SessionClock &clock, Sink sink, DateNow dateNow);

    // The recording this play is written to (a name in the recordings
    // directory): reported as the last play, and kept with a graduation.
    void setRecording(std::string name);

    void eventDone();

    void clicked(exam::Control control) override;
    void ticked(exam::TimerId timer) override;
    void answered() override { look(); }
    void paused() override { look(); }
    void resumed() override { look(); }

    // The attempt now armed, if any, and its time in play so far.
    std::optional<int> armedLevel() const { return attempt ? std::optional<int>(attempt->level) : std::nullopt; }
    std::int64_t attemptUs() const { return attempt ? attempt->timeUs : 0; }
    bool inRun() const { return run.has_value(); }

private:
    struct Attempt {
        int level = 1;
        std::int64_t timeUs = 0;
        bool wasInPlay = false;
    };
    struct Run {
        std::int64_t timeUs = 0;
        int failures = 0;
    };

    // Counts the time since the last look while it counted, then sees
    // whether it counts from now, and what the last handler ended.
    void look();
    bool counts() const;
    void attemptEnded();
    void report(const RecordChange &change) const;

    const exam::ExamSession &session;
    const exam::SessionClock &clock;
    Sink sink;
    DateNow dateNow;
    std::string recording;

    std::optional<Attempt> attempt;
    std::optional<Run> run;
    bool runAsked = false; // はじめから; 確認 at level 1 starts the run
    std::optional<exam::Control> lastClick; // the control whose handler ran last, if a click's
    bool counting = false;
    std::int64_t countedTo = 0;
};

} // namespace records
