#pragma once
// What 確認 arms at each level. A property left empty is not touched by
// that level's start and keeps whatever value it already has.

#include <array>
#include <optional>
#include <string_view>

namespace exam {

// The rows name each column they set (designated initializers, in the
// order of the columns), so a value cannot slip into its neighbour's
// column. What a row leaves out keeps its default: no second ball, no fresh
// start, no ceiling test, and an optional column untouched.
struct LevelEntry {
    std::string_view announcement; // modal message box before arming
    std::string_view levelText;    // Text1
    bool ball2 = false;            // Image6 shown and Timer2 on
    std::optional<bool> ceilingVisible = {};
    std::optional<int> ceilingTop = {};
    std::optional<bool> ceilingTimer = {};
    std::optional<int> ceilingInterval = {};
    std::optional<bool> bug = {}; // Image12 shown and Timer5 on
    std::optional<int> bugInterval = {};
    bool freshStart = false;  // balls to their start places, banner and hit mark put away
    bool ceilingTest = false; // the balls turn down at the ceiling line (Timer1, Timer2)
};

inline constexpr int kLevelCount = 7;

inline constexpr std::array<LevelEntry, kLevelCount> kLevelTable{{
    {.announcement = "レベル１を開始します",
     .levelText = "1",
     .ceilingVisible = false,
     .ceilingTop = -240,
     .ceilingTimer = false,
     .freshStart = true},
    {.announcement = "レベル２を開始します",
     .levelText = "2",
     .ball2 = true,
     .ceilingTop = -240},
    {.announcement = "レベル３を開始します",
     .levelText = "3",
     .ceilingVisible = true,
     .ceilingTimer = true,
     .ceilingTest = true},
    {.announcement = "レベル４を開始します",
     .levelText = "4",
     .ceilingVisible = true,
     .ceilingTop = -240,
     .ceilingTimer = true,
     .ceilingInterval = 220,
     .ceilingTest = true},
    {.announcement = "レベル５を開始します",
     .levelText = "5",
     .ceilingVisible = false,
     .ceilingTop = -240,
     .ceilingTimer = false,
     .ceilingInterval = 220,
     .bug = true},
    {.announcement = "レベル６を開始します",
     .levelText = "6",
     .ball2 = true,
     .ceilingVisible = true,
     .ceilingTop = -240,
     .ceilingTimer = true,
     .ceilingInterval = 900,
     .bug = false,
     .ceilingTest = true},
    {.announcement = "最終試験を開始します",
     .levelText = "最終",
     .ball2 = true,
     .ceilingVisible = true,
     .ceilingTimer = true,
     .ceilingInterval = 1400,
     .bug = true,
     .bugInterval = 60,
     .ceilingTest = true},
}};

// The examiner's word after a level is passed, by the level just passed.
inline constexpr std::array<std::string_view, kLevelCount> kAdvanceMessages{{
    "次のレベルでは、ポムルが２つになるぞ。",
    "今度は再び、ポムル一つだ。ただし天井が降りてくるぞ。",
    "もう少し、天井の落下速度を早くするぞ。",
    "横から来る毒蟲に刺されないうちに、ポムルでつぶすんだ。",
    "ポムル２つと落ちる天井だ。屈折のタイミングを良くみろよ。",
    "さあ、最後のテストだ。難しいが、あきらめずにがんばってくれ。",
    "おめでとう。君は、見事に合格だ。",
}};

// Whether the balls test the ceiling line at level `reberu` (none before
// the first level has been chosen).
inline constexpr bool hasCeilingTest(int reberu)
{
    return reberu >= 1 && reberu <= kLevelCount && kLevelTable[reberu - 1].ceilingTest;
}

inline constexpr std::string_view kFirstMessage = "まずは小手調べに、ポムル一つからやってみよう。がんばれよ。";
inline constexpr std::string_view kRetryMessage = "再挑戦、がんばりたまえ";
// One ASCII space, then the four characters parted by ideographic spaces.
inline constexpr std::string_view kEraseMessage = " 消　去　完　了";

} // namespace exam
