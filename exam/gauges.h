#pragma once
// The P.K. and DEL gauges: their value is the Width of their fill shape.

namespace exam {

inline constexpr int kPkFull = 2500;    // P.K. is full at this width and stops there
inline constexpr int kPkStep = 50;
inline constexpr int kDelGrowsBelow = 2510; // DEL grows while below this ...
inline constexpr int kDelStep = 4;          // ... so it stops at 2512
inline constexpr int kDelErasesAbove = 2500;

} // namespace exam
