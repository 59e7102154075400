#pragma once
// The floor the play CPU is read against: the least a Qt Widgets window
// does at the game's pace, on the same platform and the same wake-up. One
// window of the examination window's size, woken every 15.625 ms by the
// game's own tick source, repainting nothing, moving one ball-sized square
// (its old and its new place repainted, as a ball tick does), or moving the
// play's sprites at level 7 (two balls every tick and the bug every 60 ms,
// the game's own pictures). Whatever the game costs above the last is the
// game's own.

#include <vector>

namespace bench {

struct RepaintFloorFigures {
    std::vector<double> wakeOnlyCpuPercent;    // per slice, of one core
    std::vector<double> oneSquareCpuPercent;   // per slice, of one core
    std::vector<double> spritesCpuPercent;     // per slice, of one core
};

RepaintFloorFigures measureRepaintFloor(double seconds, int slices);

} // namespace bench
