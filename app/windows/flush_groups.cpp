/*
 * Splits a changed region into groups to repaint separately, greedily merging its rectangles while
 * the extra area of a shared bounding box stays within the slack.
 */
#include "app/windows/flush_groups.h"

#include <cstddef>

namespace app {

namespace {

std::int64_t area(const QRect &r)
{
    return std::int64_t(r.width()) * r.height();
}

struct Group {
    // Bounds alone sets the cost; region keeps the exact changed pixels, without the gaps.
    QRect bounds;
    QRegion region;
};

} // namespace

std::vector<QRegion> flushGroups(const QRegion &changed, std::int64_t slackPx)
{
    std::vector<Group> groups;
    groups.reserve(std::size_t(changed.rectCount()));
    for (const QRect &r : changed)
        groups.push_back({r, QRegion(r)});
    // Join the pair that costs least to send together, while one costs no
    // more than the slack: a frame has a handful of places.
    for (;;) {
        std::size_t bestA = 0, bestB = 0;
        // One above the slack, so a cost equal to it still joins, and finding none ends the loop.
        std::int64_t bestCost = slackPx + 1;
        for (std::size_t a = 0; a < groups.size(); ++a)
            for (std::size_t b = a + 1; b < groups.size(); ++b) {
                // Two 10x10 rectangles in a row, 10 px apart, cost 300 - 100 - 100 = 100;
                // overlapping bounds can cost less than zero.
                const std::int64_t cost = area(groups[a].bounds.united(groups[b].bounds)) -
                                          area(groups[a].bounds) - area(groups[b].bounds);
                if (cost < bestCost) {
                    bestCost = cost;
                    bestA = a;
                    bestB = b;
                }
            }
        if (bestCost > slackPx)
            break;
        groups[bestA].bounds = groups[bestA].bounds.united(groups[bestB].bounds);
        groups[bestA].region += groups[bestB].region;
        // bestB is greater than bestA, so the erase does not shift the merged group.
        groups.erase(groups.begin() + std::ptrdiff_t(bestB));
    }
    std::vector<QRegion> regions;
    regions.reserve(groups.size());
    for (Group &g : groups)
        regions.push_back(std::move(g.region));
    return regions;
}

} // namespace app
