// libFuzzer target for the rules: the input is an event script, one event a
// line as pomuru-sim reads it (click NAME, tick NAME, run MS). The state is
// only ever changed through those events. After each event, and within a
// run between any two ticks of a timer, everything that must hold in any
// play is checked; the first thing that does not stops the run with the
// line and the state.

#include "event_script.h"
#include "examination.h"
#include "level_table.h"
#include "recording_host.h"
#include "state_json.h"
#include "timer_pacing.h"
#include "virtual_timers.h"

#include <algorithm>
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

// A failure's banner falls in 127 steps (ball 1) or 120 (ball 2, the bug).
constexpr int kBannerStepsBall1 = 127;
constexpr int kBannerStepsOther = 120;

// The design width of both gauge fills, before 確認 first empties them.
constexpr int kGaugeDesignWidth = 15;

int mod(int v, int m)
{
    return ((v % m) + m) % m;
}

struct CountingHost : sim::RecordingHost {
    void effectStep(exam::Effect effect) override
    {
        if (effect == exam::Effect::BannerMove)
            ++bannerSteps;
    }
    int bannerSteps = 0;
};

class RulesRun {
public:
    void line(const std::string &text, int number)
    {
        lineText = &text;
        lineNumber = number;
        std::optional<sim::ScriptError> error;
        const std::optional<sim::Event> event = sim::parseLine(text, number, error);
        if (error) {
            require(!event, "a line with an error also gave an event");
            require(error->lineNumber == number, "the error names another line");
            return;
        }
        if (event)
            std::visit([this](const auto &e) { apply(e); }, *event);
    }

private:
    void apply(const sim::ClickEvent &e)
    {
        const exam::ExamState before = exam.state();
        const bool enabled = !exam.unloaded() && exam.isEnabled(e.control);
        const bool ran = exam.click(e.control);
        require(ran == enabled, "a click ran on a disabled control, or not on an enabled one");
        if (!ran)
            require(exam.state() == before, "a click that did not run changed the state");
        schedule.sync();
        // A play begins when 確認 arms a level.
        afterEvent(ran && e.control == exam::Control::Command3);
    }

    void apply(const sim::TickEvent &e)
    {
        const exam::ExamState before = exam.state();
        if (!exam.tick(e.timer))
            require(exam.state() == before, "a stopped timer's tick changed the state");
        schedule.sync();
        afterEvent(false);
    }

    // A wait is run in steps shorter than the interval of every running
    // timer, so the state is checked between any two ticks of one timer; no
    // tick starts a timer, so a step stays short enough to its end. In steps,
    // a wait delivers the same ticks in the same order as at once.
    void apply(const sim::RunEvent &e)
    {
        std::int64_t ms = std::min(e.ms, budgetMs);
        budgetMs -= ms;
        while (ms > 0) {
            const std::int64_t step = std::min(ms, checkStepMs());
            const long long ticksBefore = schedule.deliveredTicks();
            schedule.run(step);
            ms -= step;
            if (schedule.deliveredTicks() != ticksBefore || schedule.droppedTicks() != 0)
                afterEvent(false);
        }
    }

    std::int64_t checkStepMs() const
    {
        std::int64_t shortestUs = kVirtualBudgetMs * 1000;
        for (const exam::TimerId id : exam::kTimers) {
            if (exam.timer(id).enabled)
                shortestUs = std::min(shortestUs, exam::effectiveIntervalUs(exam.timer(id).interval));
        }
        return std::max<std::int64_t>(1, (shortestUs - 1) / 1000);
    }

    void afterEvent(bool armed)
    {
        const exam::ExamState &s = exam.state();
        if (armed) {
            armedOnce = true;
            failedThisPlay = false;
        }

        if (exam.unloaded()) {
            if (!unloadedState) {
                const bool quit = host.windows.empty();
                const bool graduated = host.windows.size() == 1 && host.windows[0] == "sotugyo";
                require(quit || graduated, "unloaded without quitting or graduating");
                if (graduated)
                    require(s.reberu == exam::kLevelCount && s.Text2 == exam::kAdvanceMessages.back(),
                            "graduated before passing the last level");
                unloadedState = s;
            }
            require(s == *unloadedState, "the state changed after the window was unloaded");
        }

        // The balls move on their grids and within their ranges.
        require(mod(s.Image1.left, 100) == 0 && mod(s.Image1.top, 100) == 40, "ball 1 off its grid");
        require(mod(s.Image6.left, 100) == 80 && mod(s.Image6.top, 100) == 40, "ball 2 off its grid");
        require(s.Image1.left >= -100 && s.Image1.left <= 4300, "ball 1 Left out of range");
        require(s.Image6.left >= -20 && s.Image6.left <= 4280, "ball 2 Left out of range");
        require(s.Image1.top >= -60 && s.Image1.top <= 4040, "ball 1 Top out of range");
        require(s.Image6.top >= -60 && s.Image6.top <= 4040, "ball 2 Top out of range");

        // The gauges keep their design width until 確認 first empties them,
        // then fill in their steps up to their ends.
        if (!armedOnce) {
            require(s.Shape3.width == kGaugeDesignWidth && s.Shape4.width == kGaugeDesignWidth,
                    "a gauge moved before any level was armed");
        } else {
            require(s.Shape3.width >= 0 && s.Shape3.width <= 2500 && s.Shape3.width % 50 == 0,
                    "P.K. gauge off its steps or out of 0..2500");
            require(s.Shape4.width >= 0 && s.Shape4.width <= 2512 && s.Shape4.width % 4 == 0,
                    "DEL gauge off its steps or out of 0..2512");
        }

        require(s.reberu >= 0 && s.reberu <= exam::kLevelCount, "reberu out of 0..7");
        require(!s.Command3.enabled || s.reberu >= 1, "確認 enabled with no level chosen");
        require(s.hajime.enabled == s.tuduki.enabled, "はじめから and つづきから disagree");
        require(s.Command1.enabled && s.Command2.enabled && s.owari.enabled,
                "屈折, 消去 or 終わりにする was disabled");
        require((s.tenmetu == 0 || s.tenmetu == 1) && s.Image11.visible == (s.tenmetu == 0),
                "the examiner's mouth and tenmetu disagree");
        require(mod(s.Image9.top, 10) == 0, "ceiling off its steps");
        require(mod(s.Image12.left, 5) == 0, "poison bug off its steps");
        require(mod(s.Image4.top, 60) == 0, "failure banner off its steps");
        require(!s.Image8.visible, "the erase flash stayed shown");

        // At most one failure sequence a play, run whole, with everything
        // that moves stopped and the retry menus open.
        const int steps = host.bannerSteps;
        require(steps == 0 || steps == kBannerStepsBall1 || steps == kBannerStepsOther,
                "a failure banner fell a number of steps no failure makes");
        if (steps > 0) {
            require(!failedThisPlay, "a second failure in one play");
            failedThisPlay = true;
            require(!s.Timer1.enabled && !s.Timer2.enabled && !s.Timer3.enabled && !s.Timer5.enabled,
                    "something still moves after a failure");
            require(s.hajime.enabled, "the retry menus are closed after a failure");
        }

        require(schedule.droppedTicks() == 0, "a tick fell due for a stopped timer");

        host.bannerSteps = 0;
        host.clearEventLog();
    }

    void require(bool ok, std::string_view what) const
    {
        if (ok)
            return;
        std::string state;
        sim::appendStateJson(state, exam.state(), host);
        std::fprintf(stderr, "fuzz_rules: %.*s\n  at line %d: %s\n  state: %s", int(what.size()),
                     what.data(), lineNumber, lineText ? lineText->c_str() : "", state.c_str());
        std::abort();
    }

    CountingHost host;
    exam::Examination exam{host};
    sim::VirtualTimers schedule{exam};
    std::int64_t budgetMs = kVirtualBudgetMs;
    bool armedOnce = false;
    bool failedThisPlay = false;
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
