#pragma once
// The windows and their parts keep the designer's names
// (exam/designer_names.h) as their Qt object names and the frameless
// windows as their captions: the tests and the screenshots find them by
// these.

#include "exam/designer_names.h"

#include <QString>

#include <string_view>

namespace app {

inline QString designerObjectName(std::string_view name)
{
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

inline QString designerObjectName(exam::Control control)
{
    return designerObjectName(exam::designerName(control));
}

inline QString designerObjectName(exam::TimerId timer)
{
    return designerObjectName(exam::designerName(timer));
}

} // namespace app
