#pragma once
// The keys of a recording watched in the viewer, in one table: what each
// does in its window, the viewer's status line that names them and the
// help window's rows.

#include <QString>

#include <functional>
#include <vector>

namespace app {

class ExamWindow;

struct ReplayKeyRow {
    QString keys;   // as the player reads them
    QString brief;  // in the status line
    QString action; // in the help window
};

// In the game's language.
std::vector<ReplayKeyRow> replayKeyRows();
// The viewer's status line: every key and what it does, in short.
QString replayKeysLine();

// Watches the keys pressed in the viewer's examination window; `close`
// closes the viewer. Lives as long as the window.
void addReplayKeys(ExamWindow *window, std::function<void()> close);

} // namespace app
