#pragma once
// The layout of every window is given in twips; at scale 1 a pixel is 15
// twips. All conversions to pixels go through here so that every control
// lands on the same pixel grid.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace app {

inline constexpr int kTwipsPerPixel = 15;

// Nearest pixel; 15 is odd, so there is never a tie to break, and negative
// places mirror positive ones.
constexpr int px(int twips)
{
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

inline QPoint twipsPoint(int left, int top)
{
    return {px(left), px(top)};
}

inline QSize twipsSize(int width, int height)
{
    return {px(width), px(height)};
}

inline QRect twipsRect(int left, int top, int width, int height)
{
    return {twipsPoint(left, top), twipsSize(width, height)};
}

} // namespace app
