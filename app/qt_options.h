#pragma once
// Qt's own command-line options, which QApplication takes out of the
// arguments itself (-platform offscreen, -style fusion, -display :1, ...).
// The game's parser knows them so that it neither refuses them nor takes
// their values for arguments; they are hidden from the game's --help.

class QCommandLineParser;

namespace app {

void addQtOptions(QCommandLineParser &parser);

} // namespace app
