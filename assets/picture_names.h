#pragma once
// Where each picture of the game lives in the embedded resources.

namespace pictures {

inline constexpr const char *kTitle = ":/pictures/title.xpm";
inline constexpr const char *kInstructorClosed = ":/pictures/instructor_closed.xpm";
inline constexpr const char *kInstructorOpen = ":/pictures/instructor_open.xpm";
inline constexpr const char *kLevelHeading = ":/pictures/level_heading.xpm";
inline constexpr const char *kEraseFlash = ":/pictures/erase_flash.xpm";
inline constexpr const char *kGameOver = ":/pictures/game_over.xpm";
inline constexpr const char *kPlayer = ":/pictures/player.xpm";
inline constexpr const char *kBall = ":/pictures/ball.xpm";
inline constexpr const char *kBug = ":/pictures/bug.xpm";
inline constexpr const char *kCeiling = ":/pictures/ceiling.xpm";
inline constexpr const char *kHitMark = ":/pictures/hit_mark.xpm";
inline constexpr const char *kCertificate = ":/pictures/certificate.xpm";

// Makes sure the resources are linked in (static library).
void ensureLoaded();

} // namespace pictures
