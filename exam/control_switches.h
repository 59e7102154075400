#pragma once
// Which switch of the window's state enables which control, said once: the
// rules deliver a click only to an enabled control, the state line prints
// every control's switch, and the window greys out its buttons and menu
// items by it. A swapped row would let a click through that the window
// shows greyed, so each row names both sides.

#include "exam/exam_state.h"
#include "exam/examination.h"

#include <array>

namespace exam {

struct ControlSwitch {
    Control control;
    Switch ExamState::*enabledBy;
};

// In the order of kControls, which is also the state line's order.
inline constexpr std::array<ControlSwitch, kControls.size()> kControlSwitches{{
    {.control = Control::Deflect, .enabledBy = &ExamState::deflect},
    {.control = Control::Erase, .enabledBy = &ExamState::erase},
    {.control = Control::Confirm, .enabledBy = &ExamState::confirm},
    {.control = Control::StartOver, .enabledBy = &ExamState::startOver},
    {.control = Control::Retry, .enabledBy = &ExamState::retry},
    {.control = Control::Quit, .enabledBy = &ExamState::quit},
}};

static_assert(
    [] {
        for (std::size_t i = 0; i < kControls.size(); ++i)
            if (kControlSwitches[i].control != kControls[i] || static_cast<std::size_t>(kControls[i]) != i)
                return false;
        return true;
    }(),
    "kControlSwitches lists every control once, in the order of kControls");

constexpr bool controlEnabled(const ExamState &state, Control control)
{
    return (state.*kControlSwitches[static_cast<std::size_t>(control)].enabledBy).enabled;
}

} // namespace exam
