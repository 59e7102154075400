#pragma once
// Ball 1's path in level 1 as the ear player plans it: no Qt, no clock.
//
// Between walls the ball moves one diagonal step a tick, so each axis is a
// phase that counts ticks around its bounce: Left runs -100 .. 4300 and
// back in 88 ticks, Top -60 .. 4040 and back in 82. Phase n of an axis
// with N steps stands at lo + 100 * (n <= N ? n : 2N - n) and moves up the
// axis (right, or down the playfield) while n < N. A deflect reverses the
// horizontal direction: n becomes 2N - n (at either wall it changes
// nothing, the wall test of the next tick wins).

#include <optional>

namespace ear {

struct Axis {
    int lo;
    int steps; // N: from lo to lo + 100 * N
    constexpr int period() const { return 2 * steps; }
    constexpr int wrap(int n) const { return ((n % period()) + period()) % period(); }
    constexpr int at(int n) const
    {
        n = wrap(n);
        return lo + 100 * (n <= steps ? n : period() - n);
    }
    constexpr int reversed(int n) const { return wrap(period() - n); }
};

inline constexpr Axis kAcross{-100, 44}; // Left
inline constexpr Axis kDown{-60, 41};    // Top
inline constexpr int kTicksPerSecond = 64;
inline constexpr int kPkFillTicks = 50;

// Where the ball is, as two phases: after the tick that put it there.
struct BallPhase {
    int across = 0;
    int down = 0;
    int left() const { return kAcross.at(across); }
    int top() const { return kDown.at(down); }
    BallPhase after(int ticks) const { return {kAcross.wrap(across + ticks), kDown.wrap(down + ticks)}; }
    BallPhase deflected() const { return {kAcross.reversed(across), down}; }
};

// Level 1's start place, Left 0 Top 3840, moving right and up (both
// direction flags as the game starts them).
inline constexpr BallPhase kLevelOneStart{1, 2 * 41 - 39};

inline bool inHitZone(const BallPhase &b)
{
    const int left = b.left();
    return left > 1800 && left < 2260 && b.top() > 3480;
}

// The first tick (1 = the next) after which the ball stands in the hit
// zone, if within `limit` ticks.
inline std::optional<int> firstHit(BallPhase b, int limit)
{
    for (int t = 1; t <= limit; ++t)
        if (inHitZone(b.after(t)))
            return t;
    return std::nullopt;
}

// When to press 屈折. A press lands between `earliest` and `latest` ticks
// after the phase heard (the way from the game to the ear and from the key
// to the game); it must leave the ball out of the zone until it lands, and
// after it long enough for P.K. to fill again and the next press to land.
struct DeflectPlan {
    int earliest = 2;
    int latest = 16;
    int lookAhead = 80; // press only for a hit this close
    int safeAfter = kPkFillTicks + 22;

    int slack = 1; // ticks either way the phases heard may be off, each axis
    double enough = 0.9;

    // The share of the landings and of the phases near the one heard for
    // which a press now keeps the ball safe.
    double safeShare(const BallPhase &heard) const
    {
        int safe = 0;
        int all = 0;
        for (int landing = earliest; landing <= latest; ++landing)
            for (int across = -slack; across <= slack; ++across)
                for (int down = -slack; down <= slack; ++down) {
                    const BallPhase b{kAcross.wrap(heard.across + across), kDown.wrap(heard.down + down)};
                    ++all;
                    if (!firstHit(b, landing) && !firstHit(b.after(landing).deflected(), safeAfter))
                        ++safe;
                }
        return static_cast<double>(safe) / all;
    }

    // Whether to press now, with P.K. full, for the ball heard at `heard`:
    // for a hit within the look-ahead, once a press is safe enough, or,
    // cornered, a hit about to come, whatever its chances.
    bool pressNow(const BallPhase &heard) const
    {
        const std::optional<int> hit = firstHit(heard, lookAhead);
        if (!hit)
            return false;
        return *hit <= earliest + 1 || safeShare(heard) >= enough;
    }
};

} // namespace ear
