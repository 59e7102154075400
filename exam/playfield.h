#pragma once
// Geometry of the playfield Picture1 that the rules test against (twips).

#include "exam_state.h"

namespace exam {

inline constexpr int kBallStep = 100;
inline constexpr int kWallRight = 4200;  // turns left beyond this Left
inline constexpr int kWallLeft = 0;      // turns right below this Left
inline constexpr int kWallTop = 0;       // turns down above this Top
inline constexpr int kWallBottom = 3990; // turns up below this Top

inline constexpr int kBall1StartLeft = 0;
inline constexpr int kBall2StartLeft = 4080;
inline constexpr int kBallStartTop = 3840;

// The balls bounce off this line, measured from the ceiling's Top.
inline constexpr int kCeilingLineOffset = 420;
inline constexpr int kCeilingStartTop = -240;
inline constexpr int kCeilingStep = 10;

inline constexpr int kBugStep = 5;
inline constexpr int kBugStingLine = 1680;
inline constexpr int kBugSquashedLeft = -500;

inline constexpr int kBannerStartTop = -1080;

inline constexpr bool hasCeilingTest(int reberu)
{
    return reberu == 3 || reberu == 4 || reberu == 6 || reberu == 7;
}

// The examinee is hit in a fixed zone of the playfield, strict on every side.
inline constexpr bool inHitZone(const Image &ball)
{
    return ball.left > 1800 && ball.left < 2260 && ball.top > 3480;
}

} // namespace exam
