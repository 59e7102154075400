// The rules' texts in the game's own language. The Qt translation tools
// find them by their mark, QT_TRANSLATE_NOOP("exam", ...); the rules have no
// Qt, so here the mark is the text itself.

#include "exam/exam_texts.h"

#include <array>

#define QT_TRANSLATE_NOOP(context, text) text

namespace exam {

namespace {

struct Text {
    TextId id;
    const char *japanese;
    bool translated = true;
};

constexpr std::array<Text, kTextCount> kTexts{{
    {TextId::Level1Starts, QT_TRANSLATE_NOOP("exam", "レベル１を開始します")},
    {TextId::Level2Starts, QT_TRANSLATE_NOOP("exam", "レベル２を開始します")},
    {TextId::Level3Starts, QT_TRANSLATE_NOOP("exam", "レベル３を開始します")},
    {TextId::Level4Starts, QT_TRANSLATE_NOOP("exam", "レベル４を開始します")},
    {TextId::Level5Starts, QT_TRANSLATE_NOOP("exam", "レベル５を開始します")},
    {TextId::Level6Starts, QT_TRANSLATE_NOOP("exam", "レベル６を開始します")},
    {TextId::FinalStarts, QT_TRANSLATE_NOOP("exam", "最終試験を開始します")},
    // The digits are the same in every language: not marked for translation.
    {TextId::LevelDisplay1, "1", false},
    {TextId::LevelDisplay2, "2", false},
    {TextId::LevelDisplay3, "3", false},
    {TextId::LevelDisplay4, "4", false},
    {TextId::LevelDisplay5, "5", false},
    {TextId::LevelDisplay6, "6", false},
    {TextId::LevelDisplayFinal, QT_TRANSLATE_NOOP("exam", "最終")},
    {TextId::WarmUp, QT_TRANSLATE_NOOP("exam", "まずは小手調べに、ポムル一つからやってみよう。がんばれよ。")},
    {TextId::TryAgain, QT_TRANSLATE_NOOP("exam", "再挑戦、がんばりたまえ")},
    {TextId::Level1Passed, QT_TRANSLATE_NOOP("exam", "次のレベルでは、ポムルが２つになるぞ。")},
    {TextId::Level2Passed, QT_TRANSLATE_NOOP("exam", "今度は再び、ポムル一つだ。ただし天井が降りてくるぞ。")},
    {TextId::Level3Passed, QT_TRANSLATE_NOOP("exam", "もう少し、天井の落下速度を早くするぞ。")},
    {TextId::Level4Passed, QT_TRANSLATE_NOOP("exam", "横から来る毒蟲に刺されないうちに、ポムルでつぶすんだ。")},
    {TextId::Level5Passed, QT_TRANSLATE_NOOP("exam", "ポムル２つと落ちる天井だ。屈折のタイミングを良くみろよ。")},
    {TextId::Level6Passed, QT_TRANSLATE_NOOP("exam", "さあ、最後のテストだ。難しいが、あきらめずにがんばってくれ。")},
    {TextId::FinalPassed, QT_TRANSLATE_NOOP("exam", "おめでとう。君は、見事に合格だ。")},
    // One ASCII space, then the four characters parted by ideographic spaces.
    {TextId::EraseDone, QT_TRANSLATE_NOOP("exam", " 消　去　完　了")},
}};

constexpr bool inIdOrder()
{
    for (std::size_t i = 0; i < kTexts.size(); ++i)
        if (static_cast<std::size_t>(kTexts[i].id) != i)
            return false;
    return true;
}
static_assert(inIdOrder(), "every text once, in the order of its id");

const Text &text(TextId id)
{
    return kTexts[static_cast<std::size_t>(id)];
}

} // namespace

const char *sourceText(TextId id)
{
    return text(id).japanese;
}

bool translated(TextId id)
{
    return text(id).translated;
}

} // namespace exam
