#pragma once
// The end of a cue player process that the game no longer talks to, with
// no wait on the game's thread: its socket is closed already, so a
// healthy player ends by itself within moments; one still running after
// `grace` (stuck on the sound server) is killed. The process is reaped as
// soon as it ends, so none is left behind as a zombie.

#include <chrono>

#include <sys/types.h>

namespace sound {

void reapInBackground(pid_t pid, std::chrono::milliseconds grace);

} // namespace sound
