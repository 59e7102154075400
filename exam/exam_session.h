#pragma once
// One examination as it is played: the rules, their timer schedule and the
// holds on them. The examination window drives it on the real clock and the
// simulator on a virtual one, through the same calls, so both play alike:
//
//  - A click or a tick runs its handler. Nothing reaches the rules while a
//    handler waits (a box to be answered, an effect step on screen), while
//    the player has paused (only 終わりにする gets through), or once the
//    window is unloaded.
//  - While a box is open the timers are held: that time does not count.
//    While an effect step is shown the time counts, but no tick is
//    delivered; what fell due comes once the handler has ended.
//  - The player pauses only while a level is in play (level_in_play.h).
//  - The close box: a waiting handler runs to its end at once, nothing
//    more shown, then the window unloads (unless the handler ended it).
//
// What leaves the rules goes to the host given here; a box or an effect
// step the host does not end at once is ended by waitOver().

#include "exam/exam_host.h"
#include "exam/examination.h"
#include "exam/session_clock.h"
#include "exam/timer_schedule.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace exam {

// Everything the session hands the rules or holds them for, in the order it
// happens: what a recording of the play keeps.
class SessionLog {
public:
    virtual ~SessionLog() = default;
    virtual void clicked(Control control) = 0; // before its handler runs
    virtual void ticked(TimerId timer) = 0;    // before its handler runs
    virtual void answered() = 0;               // a box of the rules was answered
    virtual void paused() = 0;
    virtual void resumed() = 0;
};

class ExamSession : private ExamHost {
public:
    ExamSession(ExamHost &outside, const SessionClock &clock, ExamState initial = {});
    ExamSession(const ExamSession &) = delete;
    ExamSession &operator=(const ExamSession &) = delete;

    const ExamState &state() const { return rules.state(); }
    // For tests and debugging aids that start from a prepared position.
    ExamState &mutableState() { return rules.mutableState(); }
    const Examination &examination() const { return rules; }
    const TimerSchedule &timers() const { return schedule; }

    // Told of every event from now on; null for none.
    void setLog(SessionLog *log) { events = log; }

    // A click of the player. Returns whether its handler ran: the session
    // alone decides, and a caller asks nothing first. Not while a handler
    // runs or waits, nor while paused (but 終わりにする), nor on a disabled
    // control, nor once unloaded.
    bool click(Control control);
    // One tick of a timer out of its turn (the simulator's `tick`). Returns
    // whether its handler ran: as a click, and only a running timer ticks.
    bool tick(TimerId timer);

    // Every tick due by `nowUs`, in the schedule's order, each handler to
    // its end or its first wait; none while a handler runs or waits, while
    // paused or once unloaded. `ticked` hears of each tick delivered.
    struct Wake {
        int ticks = 0;
        std::optional<std::int64_t> firstDueUs; // when the first of them was due
    };
    Wake runDue(std::int64_t nowUs, const std::function<void(TimerId)> &ticked = {});
    // When the next tick falls due; nothing while a handler waits, while
    // paused or held, or with no timer running.
    std::optional<std::int64_t> nextDueUs() const;

    // A handler waits on the host.
    bool waiting() const { return rules.waiting(); }
    // It waits for the answer to its box.
    bool boxOpen() const { return boxWaits; }
    // A handler runs or waits: the rules take nothing else meanwhile.
    bool busy() const { return rules.waiting() || rules.running(); }
    // The box was answered, or the step was shown for its time: the handler
    // goes on. Returns whether it has ended.
    bool waitOver();

    // The player's pause.
    bool pause();
    void resume();
    bool paused() const { return isPaused; }

    // The window's close box.
    void close();
    bool unloaded() const { return rules.unloaded(); }

    // Ticks taken from the schedule for a timer its handler found stopped;
    // always 0 unless the schedule lost track of a stop.
    long long droppedTicks() const { return dropped; }
    long long deliveredTicks() const { return delivered; }

private:
    // ExamHost, between the rules and the outside: holds the timers while
    // a box is open.
    WaitEnds showMessage(TextId text) override;
    void playCue(Cue cue) override { outside.playCue(cue); }
    WaitEnds effectStep(Effect effect) override { return outside.effectStep(effect); }
    void levelDisplayWritten() override { outside.levelDisplayWritten(); }
    void graduate() override { outside.graduate(); }
    void unload() override { outside.unload(); }

    void followTimers();
    // After the rules return: a close that came while a handler ran.
    void settle();

    ExamHost &outside;
    const SessionClock &clock;
    SessionLog *events = nullptr;
    Examination rules;
    TimerSchedule schedule;
    bool boxWaits = false;
    bool closeAsked = false; // the close box, while a handler ran
    bool isPaused = false;
    long long dropped = 0;
    long long delivered = 0;
};

// Moves a virtual clock on by `ms`, running each tick that falls due at its
// own moment: the simulator's `run`.
void runFor(ExamSession &session, VirtualClock &clock, std::int64_t ms);

// The player pauses for `ms` and goes on: the time passes and no timer
// counts meanwhile. Outside a level in play there is no pause and the time
// simply runs: the simulator's `pause`.
void pauseFor(ExamSession &session, VirtualClock &clock, std::int64_t ms);

} // namespace exam
