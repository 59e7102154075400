#pragma once
// A measuring aid, off unless asked for: with POMURU_BENCH_EXIT_AFTER_SPLASH
// set, the game ends at once when its first window (the splash) has been
// painted, after printing one line to standard output:
//     first-paint <steady clock, ns> <peak resident memory, kB>
// pomuru-bench times the start-up with it. The bench's floor program uses
// the same code, so both are measured alike.

namespace app {

bool exitAfterSplashRequested();

// Call before the first window is shown: prints the line and ends the
// program once a top-level window has been painted and the painting has
// gone to the screen.
void exitAfterFirstPaint();

} // namespace app
