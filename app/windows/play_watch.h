#pragma once
// Whoever follows a play beside its recording, without a say in it: the
// records. The window makes it once its session and clock exist, hands it
// every event the session hands the rules, and tells it after each click,
// tick, end of a wait and close has returned, so that it sees in the
// session's state what the handler did.

#include "exam/exam_session.h"
#include "exam/session_clock.h"

#include <functional>
#include <memory>

namespace app {

class PlayWatch {
public:
    virtual ~PlayWatch() = default;
    virtual exam::SessionLog &log() = 0;
    virtual void eventDone() = 0;
    // The window unloads: the play is over (its last eventDone() follows).
    virtual void playEnded() = 0;
};

using PlayWatchMaker =
    std::function<std::unique_ptr<PlayWatch>(const exam::ExamSession &, const exam::SessionClock &)>;

} // namespace app
