#pragma once
// The examination's rules: one function per event handler of pomu1, each
// doing its steps in order on the window's state. Holds no clock and no
// randomness; what leaves the rules goes through ExamHost.

#include "exam/exam_host.h"
#include "exam/exam_state.h"

#include <array>
#include <string_view>

namespace exam {

enum class Control { Command1, Command2, Command3, hajime, tuduki, owari };
enum class TimerId { Timer1, Timer2, Timer3, Timer4, Timer5 };

inline constexpr std::array kControls{Control::Command1, Control::Command2, Control::Command3,
                                      Control::hajime,   Control::tuduki,   Control::owari};
inline constexpr std::array kTimers{TimerId::Timer1, TimerId::Timer2, TimerId::Timer3,
                                    TimerId::Timer4, TimerId::Timer5};

std::string_view name(Control control);
std::string_view name(TimerId timer);

enum class FailureVariant { Ball1, Ball2, Bug };

class Examination {
public:
    explicit Examination(ExamHost &host, ExamState initial = {});

    const ExamState &state() const { return s; }
    // For tests and replays that need to start from a prepared position.
    ExamState &mutableState() { return s; }
    bool unloaded() const { return isUnloaded; }

    // Event delivery as the toolkit does it: a click on a disabled control
    // or a tick of a stopped timer is not delivered. Returns whether the
    // handler ran.
    bool click(Control control);
    bool tick(TimerId timer);

    bool isEnabled(Control control) const;
    const Timer &timer(TimerId id) const;

private:
    // The handlers themselves, reached only through click() and tick(), so
    // no caller can run one that the toolkit would not deliver.
    void Command1_Click(); // 屈折
    void Command2_Click(); // 消去
    void Command3_Click(); // 確認
    void hajime_Click();   // はじめから
    void tuduki_Click();   // つづきから
    void owari_Click();    // 終わりにする
    void Timer1_Timer();   // ball 1 and the gauges
    void Timer2_Timer();   // ball 2
    void Timer3_Timer();   // ceiling
    void Timer4_Timer();   // the examiner's talking
    void Timer5_Timer();   // poison bug

    void gaugeStep();
    void failureSequence(FailureVariant variant);
    void bannerFall(int drops, int lastBounce);
    void moveBanner(int by);
    void advanceRule();
    Timer &timerRef(TimerId id);

    ExamHost &host;
    ExamState s;
    bool isUnloaded = false;
};

} // namespace exam
