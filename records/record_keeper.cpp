// The keeper looks at the session after each event; see record_keeper.h.

#include "records/record_keeper.h"

#include "exam/level_in_play.h"

#include <utility>

namespace records {

RecordKeeper::RecordKeeper(const exam::ExamSession &session, const exam::SessionClock &clock, Sink sink,
                           DateNow dateNow)
    : session(session), clock(clock), sink(std::move(sink)), dateNow(std::move(dateNow)), countedTo(clock.nowUs())
{
}

void RecordKeeper::setRecording(std::string name)
{
    recording = std::move(name);
    report(LastPlay{recording});
}

void RecordKeeper::eventDone() { look(); }

void RecordKeeper::clicked(exam::Control control)
{
    look();
    const exam::ExamState &s = session.state();
    switch (control) {
    case exam::Control::StartOver:
        run.reset(); // a run left for a new one graduates no more
        runAsked = true;
        break;
    case exam::Control::Confirm:
        if (s.level < 1 || s.level > kLevelCount)
            break;
        if (s.level == 1 && std::exchange(runAsked, false)) {
            run = Run{};
            report(ExaminationStarted{});
        }
        attempt = Attempt{s.level};
        report(LevelArmed{s.level});
        break;
    default:
        break;
    }
    // The close box is heard as 終わりにする, even while a handler waits: that
    // handler (an erase perhaps) runs to its end, and it is what ended it.
    if (!session.busy())
        lastClick = control;
}

void RecordKeeper::ticked(exam::TimerId)
{
    look();
    lastClick.reset();
}

bool RecordKeeper::counts() const
{
    return attempt && !session.unloaded() && !session.waiting() && !session.paused()
           && exam::levelInPlay(session.state());
}

void RecordKeeper::look()
{
    const std::int64_t now = clock.nowUs();
    if (counting && attempt && now > countedTo)
        attempt->timeUs += now - countedTo;
    countedTo = now;
    counting = counts();
    if (!attempt)
        return;
    if (counting) {
        attempt->wasInPlay = true;
        return;
    }
    // The balls stopped without a pause, a box or a step on screen between:
    // the attempt has ended, one way or another.
    const bool stopped = attempt->wasInPlay && !exam::levelInPlay(session.state());
    if (stopped || session.unloaded())
        attemptEnded();
}

void RecordKeeper::attemptEnded()
{
    const Attempt ended = *std::exchange(attempt, std::nullopt);
    if (ended.timeUs > 0)
        report(Played{ended.timeUs});
    if (run)
        run->timeUs += ended.timeUs;
    if (!ended.wasInPlay || (session.unloaded() && lastClick != exam::Control::Erase)) {
        run.reset(); // the window went with the level unfinished
        return;
    }
    if (lastClick != exam::Control::Erase) {
        // Only a tick's handler stops the balls otherwise: a failure.
        report(LevelFailed{ended.level});
        if (run)
            ++run->failures;
        return;
    }
    report(LevelCleared{ended.level, ended.timeUs});
    if (ended.level == kLevelCount && run) {
        report(Graduated{GraduationRecord{dateNow ? dateNow() : std::string{}, run->timeUs, run->failures,
                                          recording, 0}});
        run.reset();
    }
}

void RecordKeeper::report(const RecordChange &change) const
{
    if (sink)
        sink(change);
}

} // namespace records
