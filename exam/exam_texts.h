#pragma once
// Every text the rules show, by its id: the levels' announcements, the level
// display, the examiner's lines and the erase's box. The state and the
// boxes hold ids; the words are in exam_texts.cpp, once, in Japanese, the
// game's own language. The window shows their translation (context "exam"),
// the simulator the Japanese itself.

#include <cstddef>
#include <string_view>

namespace exam {

enum class TextId {
    // The box 確認 opens before it arms a level.
    Level1Starts,
    Level2Starts,
    Level3Starts,
    Level4Starts,
    Level5Starts,
    Level6Starts,
    FinalStarts,
    // The level display, as 確認 writes it.
    LevelDisplay1,
    LevelDisplay2,
    LevelDisplay3,
    LevelDisplay4,
    LevelDisplay5,
    LevelDisplay6,
    LevelDisplayFinal,
    // The examiner: at はじめから, at つづきから, and after each level passed.
    WarmUp,
    TryAgain,
    Level1Passed,
    Level2Passed,
    Level3Passed,
    Level4Passed,
    Level5Passed,
    Level6Passed,
    FinalPassed,
    // The box of a successful erase.
    EraseDone,
};

inline constexpr std::size_t kTextCount = static_cast<std::size_t>(TextId::EraseDone) + 1;

// The Japanese of a text (UTF-8, NUL-terminated, as Qt's translate() wants
// its source text).
const char *sourceText(TextId id);

// Whether a text has a translation: all but the level display's digits,
// which read the same in every language.
bool translated(TextId id);

} // namespace exam
