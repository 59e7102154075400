// libFuzzer target for the rules: the input is an event script, one event a
// line as pomuru-sim reads it (click NAME, tick NAME, run MS, pause MS). The state is
// only ever changed through those events. After each event, and within a
// run between any two ticks of a timer, everything that must hold in any
// play is checked; the first thing that does not stops the run with the
// line and the state.

#include "exam/exam_session.h"
#include "exam/level_in_play.h"
#include "exam/level_table.h"
#include "exam/timer_pacing.h"
#include "script/event_line.h"
#include "sim/play_invariants.h"
#include "exam/recording_host.h"
#include "script/state_line.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace {

// Virtual time one input may use; longer waits are cut there so that each
// input stays quick. Five minutes are enough to play all seven levels.
constexpr std::int64_t kVirtualBudgetMs = 5 * 60 * 1000;

struct CountingHost : exam::RecordingHost {
    exam::WaitEnds effectStep(exam::Effect effect) override
    {
        if (effect == exam::Effect::BannerMove)
            ++bannerSteps;
        return exam::WaitEnds::Now;
    }
    int bannerSteps = 0;
};

class RulesRun {
public:
    void line(const std::string &text, int number)
    {
        lineText = &text;
        lineNumber = number;
        std::optional<script::ScriptError> error;
        const std::optional<script::Event> event = script::parseLine(text, number, error);
        if (error) {
            require(!event, "a line with an error also gave an event");
            require(error->lineNumber == number, "the error names another line");
            return;
        }
        if (event)
            std::visit([this](const auto &e) { apply(e); }, *event);
    }

private:
    void apply(const script::ClickEvent &e)
    {
        const exam::ExamState before = exam.state();
        const bool enabled = !exam.unloaded() && exam.examination().isEnabled(e.control);
        const bool ran = exam.click(e.control);
        require(ran == enabled, "a click ran on a disabled control, or not on an enabled one");
        if (!ran)
            require(exam.state() == before, "a click that did not run changed the state");
        // A play begins when 確認 arms a level.
        afterEvent(ran && e.control == exam::Control::Confirm);
    }

    void apply(const script::TickEvent &e)
    {
        const exam::ExamState before = exam.state();
        if (!exam.tick(e.timer))
            require(exam.state() == before, "a stopped timer's tick changed the state");
        afterEvent(false);
    }

    // A wait is run in steps shorter than the interval of every running
    // timer, so the state is checked between any two ticks of one timer; no
    // tick starts a timer, so a step stays short enough to its end. In steps,
    // a wait delivers the same ticks in the same order as at once.
    void apply(const script::RunEvent &e)
    {
        std::int64_t ms = std::min(e.ms, budgetMs);
        budgetMs -= ms;
        while (ms > 0) {
            const std::int64_t step = std::min(ms, checkStepMs());
            const long long ticksBefore = exam.deliveredTicks();
            exam::runFor(exam, clock, step);
            ms -= step;
            if (exam.deliveredTicks() != ticksBefore || exam.droppedTicks() != 0)
                afterEvent(false);
        }
    }

    // A pause in play changes nothing: the state and every timer's time
    // left are as they were. Outside play the pause key does nothing and
    // the time runs as a wait.
    void apply(const script::PauseEvent &e)
    {
        if (!exam::levelInPlay(exam.state())) {
            apply(script::RunEvent{e.ms});
            return;
        }
        const exam::ExamState before = exam.state();
        const auto left = timeLeft();
        exam::pauseFor(exam, clock, e.ms);
        require(exam.state() == before, "a pause changed the state");
        require(timeLeft() == left, "a pause changed a timer's time left");
        afterEvent(false);
    }

    std::array<std::optional<std::int64_t>, exam::kTimers.size()> timeLeft() const
    {
        std::array<std::optional<std::int64_t>, exam::kTimers.size()> left;
        for (const exam::TimerId id : exam::kTimers)
            left[static_cast<std::size_t>(id)] = exam.timers().remainingUs(id, clock.nowUs());
        return left;
    }

    std::int64_t checkStepMs() const
    {
        std::int64_t shortestUs = kVirtualBudgetMs * 1000;
        for (const exam::TimerId id : exam::kTimers) {
            if (exam.examination().timer(id).enabled)
                shortestUs = std::min(shortestUs,
                                      exam::effectiveIntervalUs(exam.examination().timer(id).interval));
        }
        return std::max<std::int64_t>(1, (shortestUs - 1) / 1000);
    }

    void afterEvent(bool armed)
    {
        const exam::ExamState &s = exam.state();
        if (exam.unloaded()) {
            if (!unloadedState) {
                const bool quit = host.windows.empty();
                const bool graduated = host.windows.size() == 1 && host.windows[0] == exam::designer::kGraduationWindow;
                require(quit || graduated, "unloaded without quitting or graduating");
                if (graduated)
                    require(s.level == exam::kLevelCount && s.examinerMessage == exam::kAdvanceMessages.back(),
                            "graduated before passing the last level");
                unloadedState = s;
            }
            require(s == *unloadedState, "the state changed after the window was unloaded");
        }

        const std::string_view broken =
            invariants.check(s, armed, host.bannerSteps, exam.droppedTicks());
        require(broken.empty(), broken);

        host.bannerSteps = 0;
        host.clearEventLog();
    }

    void require(bool ok, std::string_view what) const
    {
        if (ok)
            return;
        std::string state;
        script::appendStateLine(state, exam.state(), host);
        std::fprintf(stderr, "fuzz_rules: %.*s\n  at line %d: %s\n  state: %s", int(what.size()),
                     what.data(), lineNumber, lineText ? lineText->c_str() : "", state.c_str());
        std::abort();
    }

    CountingHost host;
    exam::VirtualClock clock;
    exam::ExamSession exam{host, clock};
    std::int64_t budgetMs = kVirtualBudgetMs;
    sim::PlayInvariants invariants;
    std::optional<exam::ExamState> unloadedState;
    const std::string *lineText = nullptr;
    int lineNumber = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view script(reinterpret_cast<const char *>(data), size);
    RulesRun run;
    std::string line;
    int lineNumber = 0;
    std::size_t at = 0;
    while (at < script.size()) {
        const std::size_t end = std::min(script.find('\n', at), script.size());
        line.assign(script.substr(at, end - at));
        run.line(line, ++lineNumber);
        at = end + 1;
    }
    return 0;
}
