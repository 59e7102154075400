#include "app/windows/exam_text.h"

#include <QCoreApplication>

namespace app {

QString examText(exam::TextId id)
{
    // Marked for the translation tools under the same context, in exam_texts.cpp.
    return QCoreApplication::translate("exam", exam::sourceText(id));
}

QString examText(const std::optional<exam::TextId> &id)
{
    return id ? examText(*id) : QString();
}

} // namespace app
