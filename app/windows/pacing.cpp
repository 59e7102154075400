#include "app/windows/pacing.h"

#include <thread>

namespace app {

void StepClock::wait(std::chrono::microseconds step)
{
    if (step <= std::chrono::microseconds::zero())
        return;
    const auto now = std::chrono::steady_clock::now();
    // More than a step behind means the previous effect is over: this step
    // starts a new run.
    if (now > deadline + step)
        deadline = now;
    deadline += step;
    std::this_thread::sleep_until(deadline);
}

} // namespace app
