#pragma once
// A text of the rules (a box, the examiner's line, the level display) as the
// examination window shows it: the rules hand out its id, the window shows
// the translation of its Japanese in the game's language, a numeral and
// the counter after it kept on one line.

#include "exam/exam_texts.h"

#include <QString>

#include <optional>

namespace app {

QString examText(exam::TextId id);
// No text shows as an empty one.
QString examText(const std::optional<exam::TextId> &id);
// The same words as a screen reader says them: without the marks that only
// keep the lines whole.
QString examTextToSay(exam::TextId id);

} // namespace app
