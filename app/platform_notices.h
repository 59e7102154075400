#pragma once
// Qt's audio and desktop back-ends print warnings about the machine the game
// runs on (no sound server, no runtime directory) several times over. The
// game goes on silently either way, so these become one plain notice in the
// game's own log; every other message passes through unchanged.

namespace app {

void installPlatformNoticeFilter();

} // namespace app
