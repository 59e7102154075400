#pragma once
// The examination window's one door to whoever keeps its play (the flow
// makes it; app/play_keeper.h): the recordings, the records, the state
// dump. The window has no say in what is kept and the keeping none in the
// play: the window hands it the session's events and tells it the moments
// that matter, and that is all.
//
// In order: begin() once the session and its clock exist (its answer is the
// session's log); eventDone() after each click, tick (or runDue), end of a
// wait and close has returned, so that the keeping sees in the session's
// state what the handler did; playEnded() as the window unloads (the rules
// have unloaded it, or graduated), from inside the handler that did it;
// sessionGone() as the window is destroyed, after which nothing of the
// session is heard or looked at.

#include "exam/exam_session.h"
#include "exam/session_clock.h"

namespace app {

enum class PlayEnd { Unloaded, Graduated };

class PlayKeeping {
public:
    virtual ~PlayKeeping() = default;
    virtual exam::SessionLog &begin(const exam::ExamSession &session, const exam::SessionClock &clock) = 0;
    virtual void eventDone() = 0;
    virtual void playEnded(PlayEnd end) = 0;
    virtual void sessionGone() = 0;
};

} // namespace app
