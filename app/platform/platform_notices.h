#pragma once
// Qt prints a warning when the session has no runtime directory, though the
// game does not need one and goes on as well without. The game's log keeps
// it only at debug level (category pomuru.platform); every other message
// passes through unchanged.

namespace app {

void installPlatformNoticeFilter();

} // namespace app
