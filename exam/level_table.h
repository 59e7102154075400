#pragma once
// What 確認 arms at each level. A property left empty is not touched by
// that level's start and keeps whatever value it already has.

#include "exam/exam_texts.h"

#include <array>
#include <optional>

namespace exam {

// The rows name each column they set (designated initializers, in the
// order of the columns), so a value cannot slip into its neighbour's
// column. What a row leaves out keeps its default: no second ball, no fresh
// start, no ceiling test, and an optional column untouched.
struct LevelEntry {
    TextId announcement; // modal message box before arming
    TextId levelDisplay; // what the level display shows
    bool ball2 = false;  // ball 2 shown and its timer on
    std::optional<bool> ceilingVisible = {};
    std::optional<int> ceilingTop = {};
    std::optional<bool> ceilingTimer = {};
    std::optional<int> ceilingInterval = {};
    std::optional<bool> bug = {}; // the bug shown and its timer on
    std::optional<int> bugInterval = {};
    bool freshStart = false;  // balls to their start places, banner and hit mark put away
    bool ceilingTest = false; // the balls turn down at the ceiling line
};

inline constexpr int kLevelCount = 7;

inline constexpr std::array<LevelEntry, kLevelCount> kLevelTable{{
    {.announcement = TextId::Level1Starts,
     .levelDisplay = TextId::LevelDisplay1,
     .ceilingVisible = false,
     .ceilingTop = -240,
     .ceilingTimer = false,
     .freshStart = true},
    {.announcement = TextId::Level2Starts,
     .levelDisplay = TextId::LevelDisplay2,
     .ball2 = true,
     .ceilingTop = -240},
    {.announcement = TextId::Level3Starts,
     .levelDisplay = TextId::LevelDisplay3,
     .ceilingVisible = true,
     .ceilingTimer = true,
     .ceilingTest = true},
    {.announcement = TextId::Level4Starts,
     .levelDisplay = TextId::LevelDisplay4,
     .ceilingVisible = true,
     .ceilingTop = -240,
     .ceilingTimer = true,
     .ceilingInterval = 220,
     .ceilingTest = true},
    {.announcement = TextId::Level5Starts,
     .levelDisplay = TextId::LevelDisplay5,
     .ceilingVisible = false,
     .ceilingTop = -240,
     .ceilingTimer = false,
     .ceilingInterval = 220,
     .bug = true},
    {.announcement = TextId::Level6Starts,
     .levelDisplay = TextId::LevelDisplay6,
     .ball2 = true,
     .ceilingVisible = true,
     .ceilingTop = -240,
     .ceilingTimer = true,
     .ceilingInterval = 900,
     .bug = false,
     .ceilingTest = true},
    {.announcement = TextId::FinalStarts,
     .levelDisplay = TextId::LevelDisplayFinal,
     .ball2 = true,
     .ceilingVisible = true,
     .ceilingTimer = true,
     .ceilingInterval = 1400,
     .bug = true,
     .bugInterval = 60,
     .ceilingTest = true},
}};

// The examiner's word after a level is passed, by the level just passed.
inline constexpr std::array<TextId, kLevelCount> kAdvanceMessages{{
    TextId::Level1Passed,
    TextId::Level2Passed,
    TextId::Level3Passed,
    TextId::Level4Passed,
    TextId::Level5Passed,
    TextId::Level6Passed,
    TextId::FinalPassed,
}};

// Whether the balls test the ceiling line at `level` (none before the first
// level has been chosen).
inline constexpr bool hasCeilingTest(int level)
{
    return level >= 1 && level <= kLevelCount && kLevelTable[level - 1].ceilingTest;
}

} // namespace exam
