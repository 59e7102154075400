#pragma once
// The command line's recordings:
//   pomuru --record FILE   records the examination into FILE as it is played
//   pomuru --replay FILE   plays the recorded examination in FILE back
// A recording to replay is outside input: one that cannot be read, or is
// not a recording, is refused with its line and the reason.

#include "record/recording.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace app {

struct PlayFiles {
    QString recordTo;
    std::vector<record::RecordedEntry> replay;
};

// The recordings the arguments (the program's name first) ask for; on a
// mistake, nothing and `error` says what it was.
std::optional<PlayFiles> playFilesFromArguments(const QStringList &arguments, QString &error);

} // namespace app
