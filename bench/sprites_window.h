#pragma once
// The floors' window: the least a Qt Widgets window does to show what the
// game shows in play. Either one square moved, or the play's sprites (one
// or two balls and the bug, the game's own pictures) moved at the play's
// paces: the balls a step each 15.625 ms tick, the bug (if shown) a step
// each 60 ms, and (if asked) the two gauge bars at their places in the
// gauge panel growing as ball 1's tick grows them (P.K. to full, then DEL)
// with P.K. emptied at the pace the scripted play deflects; what one
// wake-up moved repainted at once, the rectangle each sprite swept and the
// columns each bar changed, over a white field. step() is called at each
// tick.

#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <array>
#include <cstdint>

class QPainter;

namespace bench {

class SpritesWindow : public QWidget {
public:
    enum class Moves { OneSquare, Sprites };
    // gaugesEmptiedEvery: the ticks between two emptyings of P.K. (a
    // deflect); 0 leaves the gauges out.
    explicit SpritesWindow(Moves moves, int balls = 2, bool withBug = true, int gaugesEmptiedEvery = 0);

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
    // The P.K. and DEL fills, in twips, and the columns of the window
    // they cover.
    struct Gauges {
        int pk = 0, del = 0;
        static QRect pkFill(int width);
        static QRect delFill(int width);
        QRegion stepped(bool emptied); // the columns to repaint
        void paint(QPainter &painter) const;
    };
    static constexpr std::int64_t kBugPeriodUs = 60000;
    static constexpr int kSquare = 32; // a ball's size

    QRect square() const { return {x, 100, kSquare, kSquare}; }
    Moves moves;
    int ballCount;
    bool withBug;
    int gaugesEmptiedEvery;
    int ticksToEmptying;
    int x = 0;
    QPixmap ball, bugPicture;
    std::array<Sprite, 2> balls;
    Sprite bug;
    Gauges gauges;
    std::int64_t bugDueUs = 0;
};

} // namespace bench
