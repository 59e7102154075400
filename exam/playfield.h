#pragma once
// Geometry of the playfield that the rules test against (twips).

#include "exam/exam_state.h"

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
inline constexpr int kBugRetryLeft = -200; // つづきから; its design Left is -240

inline constexpr int kBannerStartTop = -1080;

// The zone over the examinee where a ball hits it, strict on every side.
inline constexpr int kHitZoneLeft = 1800;
inline constexpr int kHitZoneRight = 2260;
inline constexpr int kHitZoneTop = 3480;

inline constexpr bool inHitZone(const Image &ball)
{
    return ball.left > kHitZoneLeft && ball.left < kHitZoneRight && ball.top > kHitZoneTop;
}

// A ball squashes the bug when it is low and between these offsets from the
// bug's Left; the window is lopsided: 90 behind, 480 (a ball's width) ahead.
inline constexpr int kSquashBehind = 90;
inline constexpr int kSquashAhead = 480;
inline constexpr int kSquashTop = 3720;

// The failure banner falls in drops, then bounces ever less high.
inline constexpr int kBannerDrop = 300;
inline constexpr int kBannerBounceStep = 60;
inline constexpr int kBannerBounceSteps = 11; // of the first bounce; one fewer each bounce after

// The erase flash: its size when it appears, what each of its growth steps
// adds, and how many steps it grows.
inline constexpr int kFlashStartWidth = 200;
inline constexpr int kFlashStartHeight = 135;
inline constexpr int kFlashGrowWidth = 140;
inline constexpr int kFlashGrowHeight = 80;
inline constexpr int kFlashGrowSteps = 31;

} // namespace exam
