// A frame's changed places are sent in groups: places close together in
// one, places far apart each alone, every changed pixel in exactly one.

#include "app/windows/flush_groups.h"

#include <QTest>

#include <cstdint>
#include <vector>

namespace {

std::int64_t boundsArea(const QRegion &r)
{
    const QRect b = r.boundingRect();
    return std::int64_t(b.width()) * b.height();
}

std::int64_t area(const QRegion &r)
{
    std::int64_t a = 0;
    for (const QRect &rect : r)
        a += std::int64_t(rect.width()) * rect.height();
    return a;
}

QRegion regionOf(const std::vector<QRect> &rects)
{
    QRegion r;
    for (const QRect &rect : rects)
        r += rect;
    return r;
}

} // namespace

class TstFlushGroups : public QObject {
    Q_OBJECT

private slots:
    void groups_data()
    {
        QTest::addColumn<std::vector<QRect>>("places");
        QTest::addColumn<int>("groups");
        const QRect ball(100, 120, 39, 39); // a ball's swept box in the playfield
        const QRect pkColumn(420, 20, 2, 17); // a gauge's moved column, far off
        QTest::newRow("nothing") << std::vector<QRect>{} << 0;
        QTest::newRow("one ball") << std::vector<QRect>{ball} << 1;
        // The region of two overlapping boxes comes as bands: still one place.
        QTest::newRow("two overlapping boxes")
            << std::vector<QRect>{ball, ball.translated(20, 20)} << 1;
        QTest::newRow("ball and the gauge's column") << std::vector<QRect>{ball, pkColumn} << 2;
        QTest::newRow("two balls apart and a column")
            << std::vector<QRect>{ball, QRect(300, 260, 39, 39), pkColumn} << 3;
        // Side by side, the rectangle around them adds little.
        QTest::newRow("two boxes side by side")
            << std::vector<QRect>{ball, ball.translated(41, 0)} << 1;
        QTest::newRow("the two gauges' columns, one above the other")
            << std::vector<QRect>{pkColumn, pkColumn.translated(0, 25)} << 1;
        QTest::newRow("a wide line and a box below it")
            << std::vector<QRect>{QRect(0, 0, 480, 4), ball} << 2;
    }

    void groups()
    {
        QFETCH(std::vector<QRect>, places);
        QFETCH(int, groups);
        const QRegion changed = regionOf(places);
        const std::vector<QRegion> got = app::flushGroups(changed);
        QCOMPARE(int(got.size()), groups);

        QRegion covered;
        std::int64_t sent = 0;
        for (const QRegion &g : got) {
            QVERIFY(!g.isEmpty());
            QVERIFY2(!covered.intersects(g), "a pixel in two groups");
            covered += g;
            sent += boundsArea(g);
        }
        QCOMPARE(covered, changed);
        // What the groups send is never more than the places and a slack
        // a group beyond them, and never more than one rectangle around all.
        QVERIFY(sent <= area(changed) + app::kFlushGroupSlackPx * std::int64_t(got.size()));
        QVERIFY(sent <= boundsArea(changed));
    }

    // No slack: every place that its neighbours' bounding rectangle would
    // widen goes alone; a slack as big as the window: one group.
    void slackDecides()
    {
        const QRegion changed = regionOf({QRect(0, 0, 10, 10), QRect(30, 0, 10, 10), QRect(0, 200, 10, 10)});
        QCOMPARE(app::flushGroups(changed, 0).size(), std::size_t(3));
        QCOMPARE(app::flushGroups(changed, 1000000).size(), std::size_t(1));
        QCOMPARE(app::flushGroups(changed, 300).size(), std::size_t(2));
    }
};

QTEST_APPLESS_MAIN(TstFlushGroups)
#include "tst_flush_groups.moc"
