// Where the viewer's frame goes beside the game's: to its right where the
// screen has room, else left, below or above, and on a screen too small for
// both side by side, where it covers the least of the game, always wholly
// on the screen.

#include "app/platform/window_placement.h"

#include <QTest>

class BesideFrame : public QObject {
    Q_OBJECT

private slots:
    void placed_data();
    void placed();
};

void BesideFrame::placed_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("game");
    QTest::addColumn<QSize>("viewer");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<int>("covered"); // pixels of the game it covers

    const QSize viewer(504, 422);
    QTest::newRow("right, on a wide screen") << QRect(0, 0, 1920, 1080) << QRect(127, 63, 504, 404) << viewer
                                             << QPoint(631, 63) << 0;
    QTest::newRow("left, the game at the right") << QRect(0, 0, 1920, 1080) << QRect(1400, 63, 504, 404) << viewer
                                                 << QPoint(896, 63) << 0;
    QTest::newRow("below, on a tall screen") << QRect(0, 0, 800, 1200) << QRect(127, 63, 504, 404) << viewer
                                             << QPoint(127, 467) << 0;
    QTest::newRow("right, kept off the panel") << QRect(0, 30, 1920, 1050) << QRect(127, 0, 504, 404) << viewer
                                               << QPoint(631, 30) << 0;
    // 1024×768 holds the two side by side only if the game moved: the
    // corner away from it covers 111 × 121 of it.
    QTest::newRow("the corner, on 1024x768") << QRect(0, 0, 1024, 768) << QRect(127, 63, 504, 404) << viewer
                                             << QPoint(520, 346) << 111 * 121;
}

void BesideFrame::placed()
{
    QFETCH(QRect, area);
    QFETCH(QRect, game);
    QFETCH(QSize, viewer);
    QFETCH(QPoint, place);
    QFETCH(int, covered);
    const QPoint at = app::besideFrame(area, game, viewer);
    QCOMPARE(at, place);
    QVERIFY(area.contains(QRect(at, viewer)));
    const QRect common = QRect(at, viewer).intersected(game);
    QCOMPARE(common.isEmpty() ? 0 : common.width() * common.height(), covered);
}

QTEST_APPLESS_MAIN(BesideFrame)
#include "tst_beside_frame.moc"
