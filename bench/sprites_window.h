#pragma once
// The floors' window: the least a Qt Widgets window does to show what the
// game shows in play. Either one square moved, or the play's sprites (one
// or two balls and the bug, the game's own pictures) moved at the play's
// paces: the balls a step each 15.625 ms tick, the bug (if shown) a step
// each 60 ms,
// what one wake-up moved repainted at once, the rectangle each sprite swept
// over a white field. step() is called at each tick.

#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <array>
#include <cstdint>

namespace bench {

class SpritesWindow : public QWidget {
public:
    enum class Moves { OneSquare, Sprites };
    explicit SpritesWindow(Moves moves, int balls = 2, bool withBug = true);

    void startAt(std::int64_t nowUs) { bugDueUs = nowUs + kBugPeriodUs; }
    void step(std::int64_t nowUs);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // A picture at a place in twips, moved by a step each of its ticks and
    // turned at the playfield's walls, as the balls are.
    struct Sprite {
        int left, top, dx, dy;
        QRect box(const QPixmap &picture) const;
        QRect moved(const QPixmap &picture); // steps; the rectangle to repaint
    };
    static constexpr std::int64_t kBugPeriodUs = 60000;
    static constexpr int kSquare = 32; // a ball's size

    QRect square() const { return {x, 100, kSquare, kSquare}; }
    Moves moves;
    int ballCount;
    bool withBug;
    int x = 0;
    QPixmap ball, bugPicture;
    std::array<Sprite, 2> balls;
    Sprite bug;
    std::int64_t bugDueUs = 0;
};

} // namespace bench
