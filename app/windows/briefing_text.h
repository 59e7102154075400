#pragma once
// The rules as the examiner hands them out, broken by hand to the width of
// the briefing's text box; the eighth line is longer and wraps at the box's
// edge. Each line ends with a line break, the last one too.

#include <array>
#include <string_view>

namespace app {

inline constexpr std::array<std::string_view, 10> kBriefingLines{{
    "超能力養成学校を卒業するにあたって、卒業検定試験をうけてもらう。当",
    "然、合格できなければ卒業は延期となる。",
    "試験の内容は、「ポムル」を使って屈折と消去の能力を使いこなせてい",
    "るかをみる。",
    "Ｐ．Ｋ．値をため、いっぱいになったら「ポムル」の方向を「屈折」の",
    "力により変える事ができる。Ｐ．Ｋ．値が最大の時に更に力をためれば、",
    "ＤＥＬ値がたまっていき、これも、いっぱいになったら「消去」の力を使",
    "うことができる。「消去」ができたら、その項目は合格となる。もちろんだが、「ポムル」に当たってしまったら、即不合格となるから注意するように。",
    "各項目は７つのレベルに分かれている。すべてを通過できたら試験終了、",
    "卒業となる。",
}};

} // namespace app
