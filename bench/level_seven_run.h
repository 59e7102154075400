#pragma once
// The real examination window at the final level: first waiting for 確認
// with only the examiner's blink running, then in play with two balls, the
// sinking ceiling and the poison bug, every timer ticking and repainting.
// A planning player presses 屈折 so that the level neither fails nor ends
// (消去 is never pressed); its presses are mouse clicks sent to the button,
// each timed to the repaint that shows it.

#include "exam/examination.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace bench {

struct LevelSevenDurations {
    double waitSeconds;
    int waitSlices; // CPU while waiting: the median of this many slices
    double playSeconds;
    int playSlices; // CPU in play: the median of this many slices
};

struct TimerTicks {
    std::int64_t periodNs = 0;
    std::vector<std::int64_t> atNs; // when each tick's handler had run
};

struct LevelSevenFigures {
    std::array<TimerTicks, exam::kTimers.size()> ticks; // the examiner's while waiting, the others in play
    std::vector<double> waitCpuPercent;  // per slice, of one core
    std::vector<double> playCpuPercent;  // per slice, of one core, the player's planning left out
    double plannerCpuPercent = 0;        // the player's planning over the play, of one core
    std::vector<double> clickToScreenMs; // 屈折 clicked -> the emptied P.K. gauge painted and flushed
    double playedSeconds = 0;
    bool levelFailed = false;
    int deflects = 0;
    int plans = 0;
    int replans = 0; // plans dropped because the play went otherwise than foreseen
    double playfieldPaintsPerSecond = 0;
    QString tickSource; // what wakes the game's timers
};

LevelSevenFigures runLevelSeven(const LevelSevenDurations &durations);

} // namespace bench
