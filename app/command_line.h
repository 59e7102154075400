#pragma once
// The game's command line, read before Qt's GUI starts, so that --help and
// --version answer without a display:
//   pomuru -h, --help       the options, on standard output
//   pomuru -v, --version    the game's version, on standard output
//   pomuru --records        the player's records as a table, on standard output
//   pomuru --record FILE    records the examination into FILE as it is played
//   pomuru --replay FILE    plays the recorded examination in FILE back
//     [--speed N]           at ×N, N one of 1, 2, 4, 8, 16 (1 when not given)
// Qt's own options (-platform, -style, ...) are left to QApplication. A
// mistake on the command line is refused with one line and a pointer to
// --help; a recording to replay that cannot be read, or is not one, with its
// line and the reason; a records file the game cannot read, with the reason.

#include "record/recording.h"

#include <QString>
#include <QStringList>

#include <vector>

class QTranslator;

namespace app {

struct CommandLine {
    enum class Action {
        Play,   // start the game
        Answer, // print `text` on standard output and end
        Refuse, // print `text` on standard error and end with status 2
    };
    Action action = Action::Play;
    QString text;

    // What to play.
    QString recordTo;
    std::vector<record::RecordedEntry> replay;
    int replaySpeed = 1;
    // Qt's own options the game must know before Qt starts; empty when not given.
    QString platform; // -platform
    QString display;  // -display
};

// What the arguments (the program's name first) ask for. The texts are
// Japanese, or English from `english`, the game's translation (read
// before there is an application to install it in).
CommandLine readCommandLine(const QStringList &arguments, const QTranslator *english = nullptr);

// The program's arguments as Qt reads them, before there is an application.
QStringList argumentList(int argc, const char *const *argv);

} // namespace app
