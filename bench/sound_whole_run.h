#pragma once
// What the sound costs the player's machine, counted whole: the game, its
// cue player and the sound server, in each state of the game, and when the
// cues are heard. The two bench scripts measure it against a private
// server they start themselves (PulseAudio and PipeWire, each where it
// can run, on a null sink); this runs them from the build they belong to
// and lets their tables through to the report.

namespace bench {

// Returns 0 when both scripts ran to their end.
int runSoundWhole(bool quick);

} // namespace bench
