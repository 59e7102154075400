#pragma once
// How fast the rules alone move a ball: ticks of ball 1 at the final level
// in a loop, with a host that does nothing.

#include <vector>

namespace bench {

// Ball ticks per second, one figure per run of `seconds`.
std::vector<double> measureCoreSpeed(int runs, double seconds);

} // namespace bench
