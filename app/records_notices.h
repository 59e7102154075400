#pragma once
// The records store's notices (records/records_notice.h) worded in the
// game's language, one line each.

#include "records/records_notice.h"

#include <QString>

class QTranslator;

namespace app {

// In the language of the translation installed in the application, or of
// `english` when it is given (before there is an application).
QString recordsNotice(const records::Notice &notice, const QTranslator *english = nullptr);

} // namespace app
