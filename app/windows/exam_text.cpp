#include "app/windows/exam_text.h"

#include <QCoreApplication>

namespace app {

namespace {

// Japanese breaks a line between any two of its letters, the counter after
// a numeral too (「ポムルが２ / つになるぞ。」): a word joiner keeps the two
// on one line.
constexpr QChar kWordJoiner(0x2060);

// A counter is a kanji (個, 回, 匹 …) or the native つ; a kana after a
// numeral is a particle (「レベル１を」), which may start a line.
bool isCounter(QChar c)
{
    return c.script() == QChar::Script_Han || c == QChar(0x3064); // つ
}

QString numeralsWithTheirCounters(QString text)
{
    for (qsizetype i = text.size() - 1; i > 0; --i) {
        if (text[i - 1].isDigit() && isCounter(text[i]))
            text.insert(i, kWordJoiner);
    }
    return text;
}

} // namespace

QString examText(exam::TextId id)
{
    // Marked for the translation tools under the same context, in exam_texts.cpp.
    return numeralsWithTheirCounters(QCoreApplication::translate("exam", exam::sourceText(id)));
}

QString examTextToSay(exam::TextId id)
{
    return QCoreApplication::translate("exam", exam::sourceText(id));
}

QString examText(const std::optional<exam::TextId> &id)
{
    return id ? examText(*id) : QString();
}

} // namespace app
