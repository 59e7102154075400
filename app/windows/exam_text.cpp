#include "app/windows/exam_text.h"

#include <QCoreApplication>

namespace app {

namespace {

// Japanese breaks a line between any two of its letters, the counter after
// a numeral too (「ポムルが２ / つになるぞ。」): a word joiner keeps the two
// on one line.
constexpr QChar kWordJoiner(0x2060);

bool isJapaneseLetter(QChar c)
{
    const auto script = c.script();
    return script == QChar::Script_Hiragana || script == QChar::Script_Katakana || script == QChar::Script_Han;
}

QString numeralsWithTheirCounters(QString text)
{
    for (qsizetype i = text.size() - 1; i > 0; --i) {
        if (text[i - 1].isDigit() && isJapaneseLetter(text[i]))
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

QString examText(const std::optional<exam::TextId> &id)
{
    return id ? examText(*id) : QString();
}

} // namespace app
