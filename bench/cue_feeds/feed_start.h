#pragma once
// How every cue feed starts, as pomuru-cues does: started by the game with
//
//   FEED --parent PID COLLISION.WAV ERASE.WAV DEFLECT.WAV [--volume PERCENT]
//
// and the game's socket on standard input. The feed's own settings come
// from the environment, which the game passes on to its player.

#include "sound/cue_mixer.h"

#include <chrono>
#include <string>

namespace feeds {

// Checks the command line, ties this process to the game (it ends with the
// game however the game ends) and loads the cues into `mixer`, at the
// volume given. Ends the process when it was not started by the game.
void startFromGame(int argc, char **argv, sound::CueMixer &mixer);

// A duration in milliseconds from the environment variable `name`, or
// `fallback` when it is unset or not a positive number.
std::chrono::milliseconds envMs(const char *name, std::chrono::milliseconds fallback);

// Appends `line` to the file CUE_FEED_NOTES names, if it names one: what
// the feed asked of the server and what it was given, for the comparison
// to show beside its figures.
void note(const std::string &line);

} // namespace feeds
