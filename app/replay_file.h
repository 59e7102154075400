#pragma once
// The recording the player asks to watch again (pomuru --replay FILE, Watch
// in the records window). It is outside input: one that cannot be read, is
// no regular file or is larger than a recording may be is refused at once,
// unread (record/recording_file.h); one that is not a recording is refused
// with its line and the reason; one whose last line was torn plays up to
// the line before it, and one line on standard error says so.

#include "record/recording.h"

#include <QString>

class QTranslator;

#include <optional>
#include <vector>

namespace app {

// The play recorded in `path`; on a refusal, nothing and `error` says why.
// Its lines are in the language of `english` when it is given (before there
// is an application), otherwise of the translation installed.
std::optional<std::vector<record::RecordedEntry>> readReplay(const QString &path, QString &error,
                                                             const QTranslator *english = nullptr);

} // namespace app
