#pragma once
// Which wave file each cue plays. A file of the cue's name in the current
// directory comes first, so a player can put their own sounds beside the
// game; otherwise the game's own cue, installed with it, is used.

#include "exam/exam_host.h"

#include <QDir>
#include <QString>
#include <QStringList>

namespace sound {

// The cue's file name, looked up relative to a directory.
QString cueFileName(exam::Cue cue);

// The name of the cue's player in the examination window, the designer's
// (exam/designer_names.h), as the log has it.
QString cuePlayerName(exam::Cue cue);

// The game's own cues, where the game installs them relative to its
// executable (the same in the build tree).
QDir defaultCueDirectory();

// The cue player program, installed with the game (see cue_players.h).
QString cuePlayerProgram();

struct CueFile {
    QString path;          // absolute path of the file to play; empty if none is usable
    QStringList refusals;  // one line per file refused, naming it and why
};

// A missing file in localDir is passed over quietly (the usual case);
// a file there that cannot be played is refused. The default is then
// taken, and refused too if it is missing or broken.
CueFile resolveCueFile(const QString &name, const QDir &localDir, const QDir &defaultDir);

} // namespace sound
