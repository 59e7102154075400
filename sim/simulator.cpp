#include "sim/simulator.h"

#include "sim/state_json.h"

#include <type_traits>

namespace sim {

Simulator::Simulator()
    : exam(recorder), schedule(exam)
{
}

void Simulator::apply(const Event &event, std::string &out)
{
    recorder.clearEventLog();
    std::visit(
        [this](const auto &e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, ClickEvent>)
                exam.click(e.control);
            else if constexpr (std::is_same_v<T, TickEvent>)
                exam.tick(e.timer);
            else if constexpr (std::is_same_v<T, PauseEvent>)
                schedule.pause(e.ms);
            else
                schedule.run(e.ms);
        },
        event);
    schedule.sync();
    appendStateJson(out, exam.state(), recorder);
}

} // namespace sim
