#pragma once
// The recording the player asks to watch again (pomuru --replay FILE). It is
// outside input: one that cannot be read, or is not a recording, is refused
// with its line and the reason.

#include "record/recording.h"

#include <QString>

#include <optional>
#include <vector>

namespace app {

// The play recorded in `path`; on a refusal, nothing and `error` says why.
std::optional<std::vector<record::RecordedEntry>> readReplay(const QString &path, QString &error);

} // namespace app
