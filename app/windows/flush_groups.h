#pragma once

#include <QRegion>

#include <cstdint>
#include <vector>

namespace app {

// What one repaint may leave out between its places to go as one: a 64×64
// square's worth of pixels.
inline constexpr std::int64_t kFlushGroupSlackPx = 64 * 64;

// A frame's changed places (in one widget's coordinates), grouped so that
// each group can be repainted and sent to the display on its own. The X
// connection sends a repaint as the rectangle that bounds its region (the
// server copies that rectangle, and a compositor counts it as the frame's
// damage), so a ball's box and a gauge's column far from it would send all
// that lies between them. Places whose bounding rectangle spans at most
// `slackPx` more than theirs do apart go together; the rest each alone.
// The groups cover `changed` exactly, with no pixel in two; none is empty.
std::vector<QRegion> flushGroups(const QRegion &changed, std::int64_t slackPx = kFlushGroupSlackPx);

} // namespace app
