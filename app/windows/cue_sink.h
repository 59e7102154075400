#pragma once
// Where the examination window's cues go. Loading the window opens its sound
// players (the window's load handler); they live as long as the window.

#include "exam/exam_host.h"

#include <functional>

class QObject;

namespace app {

// Restarts a cue from its beginning without waiting for it.
using CueSink = std::function<void(exam::Cue)>;

// Opens the sound players with `window` as their owner and returns the sink
// that plays on them.
using CuePlayersOpener = std::function<CueSink(QObject *window)>;

// Players that only log, for a build or a test without sound.
CuePlayersOpener silentCuePlayers();

} // namespace app
