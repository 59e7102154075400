#pragma once
// Where the examination window's cues go. Loading the window opens its sound
// players (the window's load handler); they live as long as the window.

#include "exam/exam_host.h"

#include <functional>

class QObject;

namespace app {

struct CueSink {
    // Restarts a cue from its beginning without waiting for it.
    std::function<void(exam::Cue)> play;
    // Whether a level is in play where the player hears it (not paused,
    // the window shown): only then do the players keep a sound stream
    // open. Told on every change, and once after opening.
    std::function<void(bool)> levelHeard = [](bool) {};
    // The cues' volume in percent of their own level, from now on.
    std::function<void(int)> setVolume = [](int) {};

    // Playing by ear (the setting): nothing of this is told otherwise.
    // Players that cannot leave these empty: their cues play as made.
    // A cue where it happens: at the Left (twips) of a ball (0: ball 1,
    // 1: ball 2), placed as that ball's tone would be there.
    std::function<void(exam::Cue, int, int)> playAt{};
    // Where a ball (0: ball 1, 1: ball 2) is at its tick, in twips: its
    // tone sounds there; or its tone fades out.
    std::function<void(int, int, int)> ballAt{};
    std::function<void(int)> ballQuiet{};
    // A gauge's chime: 0 when P.K. has become full, 1 when DEL can erase.
    std::function<void(int)> chime{};
};

// Opens the sound players with `owner` as their owner, at `volumePercent`,
// and returns the sink that plays on them.
using CuePlayersOpener = std::function<CueSink(QObject *owner, int volumePercent)>;

// Players that only log, for a build or a test without sound.
CuePlayersOpener silentCuePlayers();

} // namespace app
