/*
 * Turns each script event into one call on the session, or on the helpers that move its clock, and
 * then appends the state left behind.
 */
#include "sim/simulator.h"

#include "script/state_line.h"

#include <type_traits>

namespace sim {

Simulator::Simulator()
    : play(recorder, clock)
{
}

void Simulator::apply(const script::Event &event, std::string &out)
{
    // Cleared before the event rather than after it, so the host still holds this event's boxes
    // and cues when the line is written.
    recorder.clearEventLog();
    std::visit(
        [this](const auto &e) {
            using T = std::decay_t<decltype(e)>;
            // The branches are settled at compile time for each event type; the last one takes
            // whatever is left, here RunEvent.
            if constexpr (std::is_same_v<T, script::ClickEvent>)
                play.click(e.control);
            else if constexpr (std::is_same_v<T, script::TickEvent>)
                play.tick(e.timer);
            else if constexpr (std::is_same_v<T, script::PauseEvent>)
                exam::pauseFor(play, clock, e.ms);
            else
                exam::runFor(play, clock, e.ms);
        },
        event);
    script::appendStateLine(out, play.state(), recorder);
}

} // namespace sim
