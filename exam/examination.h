#pragma once
// The examination's rules: one function per event handler of the
// examination window (a click of a control, a tick of a timer), each
// doing its steps in order on the window's state. Holds no clock and no
// randomness; what leaves the rules goes through ExamHost. A handler that
// waits on a box or an effect step stays suspended until goOn(); meanwhile
// no other handler runs.

#include "exam/exam_host.h"
#include "exam/exam_state.h"
#include "exam/handler_steps.h"

#include <array>

namespace exam {

// What the player clicks: the three buttons and the three menu items.
enum class Control { Deflect, Erase, Confirm, StartOver, Retry, Quit };

inline constexpr std::array kControls{Control::Deflect,   Control::Erase, Control::Confirm,
                                      Control::StartOver, Control::Retry, Control::Quit};

enum class FailureVariant { Ball1, Ball2, Bug };

class Examination {
public:
    explicit Examination(ExamHost &host, ExamState initial = {});

    const ExamState &state() const { return s; }
    // For tests and replays that need to start from a prepared position.
    ExamState &mutableState() { return s; }
    bool unloaded() const { return isUnloaded; }

    // Event delivery as the toolkit does it: a click on a disabled control
    // or a tick of a stopped timer is not delivered, and neither is anything
    // while a handler waits. Returns whether the handler ran (it may still
    // be waiting).
    bool click(Control control);
    bool tick(TimerId timer);
    // Whether click() or tick() would run its handler now.
    bool takes(Control control) const { return !isUnloaded && !inHandler && !waiting() && isEnabled(control); }
    bool takes(TimerId timer) const { return !isUnloaded && !inHandler && !waiting() && this->timer(timer).enabled; }

    // A handler waits on the host: a box to be answered, a step to be shown.
    bool waiting() const { return !suspended.done(); }
    // What it waited on is over: it goes on, up to its next wait or its end.
    void goOn();
    // A handler is running right now (the host was called from inside it).
    bool running() const { return inHandler; }
    // The window is closing under a handler: what is left of it runs without
    // waiting, its boxes unshown and its effects undrawn. finishNow() runs a
    // waiting handler to its end; hurry() only tells a running one.
    void finishNow();
    void hurry() { hurrying = true; }
    // The close box: the window unloads as 終わりにする unloads it. Call it
    // with no handler waiting.
    void close();

    bool isEnabled(Control control) const;
    const Timer &timer(TimerId id) const;

private:
    // The handlers themselves, reached only through click() and tick(), so
    // no caller can run one that the toolkit would not deliver.
    void deflect();              // 屈折
    HandlerSteps erase();        // 消去
    HandlerSteps confirmLevel(); // 確認
    void startOver();            // はじめから
    void retry();                // つづきから
    void quit();                 // 終わりにする
    HandlerSteps moveBall1();    // and the gauges with it
    HandlerSteps moveBall2();
    void lowerCeiling();
    void examinerTalks();
    HandlerSteps moveBug();

    // Where a handler waits: `co_await showStep(...)`, `co_await askPlayer(...)`.
    struct Wait {
        Examination &rules;
        bool box;              // a box to answer, or else an effect step
        TextId text;           // the box's text
        Effect effect;         // the step
        bool await_ready() { return rules.begin(*this) == WaitEnds::Now; }
        void await_suspend(std::coroutine_handle<>) noexcept {}
        void await_resume() noexcept {}
    };
    Wait showStep(Effect effect) { return {*this, false, {}, effect}; }
    Wait askPlayer(TextId text) { return {*this, true, text, Effect::ErasePause}; }
    WaitEnds begin(const Wait &wait);
    void run(HandlerSteps steps);

    void gaugeStep();
    HandlerSteps failureSequence(FailureVariant variant);
    void advanceRule();

    ExamHost &host;
    ExamState s;
    bool isUnloaded = false;
    HandlerSteps suspended; // the handler that waits, if one does
    bool hurrying = false;  // no more waiting: the window is closing
    bool inHandler = false;
};

} // namespace exam
