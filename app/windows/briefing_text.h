#pragma once
// The rules as the examiner hands them out, broken by hand to the width of
// the briefing's text box; the eighth line is longer and wraps at the box's
// edge. Each line ends with a line break, the last one too. In English
// (translations/pomuru_en.ts) the lines of a paragraph are joined and the
// box wraps them: only a paragraph's end is a line break.

#include <QtGlobal>

#include <array>
#include <string_view>

namespace app {

inline constexpr std::array<std::string_view, 10> kBriefingLines{{
    QT_TRANSLATE_NOOP("briefing", "超能力養成学校を卒業するにあたって、卒業検定試験をうけてもらう。当"),
    QT_TRANSLATE_NOOP("briefing", "然、合格できなければ卒業は延期となる。"),
    QT_TRANSLATE_NOOP("briefing", "試験の内容は、「ポムル」を使って屈折と消去の能力を使いこなせてい"),
    QT_TRANSLATE_NOOP("briefing", "るかをみる。"),
    QT_TRANSLATE_NOOP("briefing", "Ｐ．Ｋ．値をため、いっぱいになったら「ポムル」の方向を「屈折」の"),
    QT_TRANSLATE_NOOP("briefing", "力により変える事ができる。Ｐ．Ｋ．値が最大の時に更に力をためれば、"),
    QT_TRANSLATE_NOOP("briefing", "ＤＥＬ値がたまっていき、これも、いっぱいになったら「消去」の力を使"),
    QT_TRANSLATE_NOOP("briefing", "うことができる。「消去」ができたら、その項目は合格となる。もちろんだが、「ポムル」に当たってしまったら、即不合格となるから注意するように。"),
    QT_TRANSLATE_NOOP("briefing", "各項目は７つのレベルに分かれている。すべてを通過できたら試験終了、"),
    QT_TRANSLATE_NOOP("briefing", "卒業となる。"),
}};

// The lines that end a paragraph: the second, the fourth, the eighth, the tenth.
inline constexpr std::array<std::size_t, 4> kBriefingParagraphEnds{{1, 3, 7, 9}};

} // namespace app
