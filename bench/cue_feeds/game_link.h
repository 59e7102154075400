#pragma once
// The game's end of things, as every cue feed sees it: the socket on
// standard input that brings the cues (see sound/cue_wire.h) and takes back
// what the feed says, and the ways the feed ends.

#include "sound/cue_mixer.h"
#include "sound/cue_wire.h"

#include <string_view>

#include <unistd.h>

namespace feeds {

inline constexpr int kGameSocket = STDIN_FILENO;

// Never waits: a game that cannot take a word now misses it.
void tellGame(sound::wire::Status status, std::string_view text = {});

// Ends at once, as pomuru-cues does: nothing needs saving, and the server
// closes the stream when the connection to it closes.
[[noreturn]] void endNow(int status);

// Says the sound is lost, and why, then ends with kExitSoundLost.
[[noreturn]] void soundLost(std::string_view why);

// Takes every message waiting on the socket and starts each cue asked for
// on `mixer`, dropping one that waited too long to be heard in time (other
// kinds of message are not the feeds' business). Ends the process once the
// game has closed its end. Returns how many cues were started.
int takeRequests(sound::CueMixer &mixer);

} // namespace feeds
