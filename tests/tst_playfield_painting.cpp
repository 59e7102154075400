// The windowless controls of the examination window are painted front to
// back as the game lists them, at their twip places, clipped to their boxes.

#include "app/windows/exam_painting.h"

#include <QPainter>
#include <QTest>

namespace {

// Pictures of one colour each, so that the colour on screen names the control.
app::ExamPictures solidPictures()
{
    const auto solid = [](int width, int height, QColor colour) {
        QPixmap picture(width, height);
        picture.fill(colour);
        return picture;
    };
    app::ExamPictures p;
    p.player = solid(32, 32, QColor(1, 0, 0));
    p.gameOver = solid(240, 29, QColor(2, 0, 0));
    p.hitMark = solid(32, 32, QColor(3, 0, 0));
    p.ceiling = solid(32, 32, QColor(4, 0, 0));
    p.eraseFlash = solid(163, 34, QColor(5, 0, 0));
    p.bug = solid(32, 32, QColor(6, 0, 0));
    p.ball = solid(32, 32, QColor(7, 0, 0));
    return p;
}

using Member = exam::Image exam::ExamState::*;

exam::ExamState nothingShown()
{
    exam::ExamState state;
    state.examinee.visible = false;
    return state;
}

QImage paint(const exam::ExamState &state)
{
    QImage image(309, 293, QImage::Format_RGB32); // the playfield inside its frame
    image.fill(QColor(0, 255, 255));
    QPainter painter(&image);
    app::paintPlayfield(painter, state, solidPictures());
    return image;
}

} // namespace

Q_DECLARE_METATYPE(Member)
Q_DECLARE_METATYPE(exam::Image)

class PlayfieldPainting : public QObject {
    Q_OBJECT

private slots:
    void earlierControlIsDrawnInFront_data();
    void earlierControlIsDrawnInFront();
    void imagesStandAtTheirTwipPlacesAndStretch();
    void gaugeFillsGrowOverTheirBars();
    void aChangeRepaintsWhatItMoved_data();
    void aChangeRepaintsWhatItMoved();
    void aGaugeRepaintsOnlyItsChangedColumns();
};

void PlayfieldPainting::earlierControlIsDrawnInFront_data()
{
    QTest::addColumn<Member>("front");
    QTest::addColumn<Member>("back");
    QTest::addColumn<int>("frontColour");

    QTest::newRow("ball 2 over bug") << &exam::ExamState::ball2 << &exam::ExamState::bug << 7;
    QTest::newRow("ball 1 over bug") << &exam::ExamState::ball1 << &exam::ExamState::bug << 7;
    QTest::newRow("bug over flash") << &exam::ExamState::bug << &exam::ExamState::eraseFlash << 6;
    QTest::newRow("flash over ceiling") << &exam::ExamState::eraseFlash << &exam::ExamState::ceiling << 5;
    QTest::newRow("ceiling over hit mark") << &exam::ExamState::ceiling << &exam::ExamState::hitMark << 4;
    QTest::newRow("hit mark over banner") << &exam::ExamState::hitMark << &exam::ExamState::failureBanner << 3;
    QTest::newRow("banner over player") << &exam::ExamState::failureBanner << &exam::ExamState::examinee << 2;
    QTest::newRow("ball over player") << &exam::ExamState::ball1 << &exam::ExamState::examinee << 7;
}

void PlayfieldPainting::earlierControlIsDrawnInFront()
{
    QFETCH(Member, front);
    QFETCH(Member, back);
    QFETCH(int, frontColour);

    exam::ExamState state = nothingShown();
    state.*front = {960, 960, 480, 480, true};
    state.*back = {960, 960, 480, 480, true};
    QCOMPARE(paint(state).pixelColor(80, 80), QColor(frontColour, 0, 0));

    (state.*front).visible = false; // a hidden control shows what lies behind it
    const int backColour = QImage(paint(state)).pixelColor(80, 80).red();
    QVERIFY(backColour != frontColour);
    QVERIFY(backColour != 0);
}

void PlayfieldPainting::imagesStandAtTheirTwipPlacesAndStretch()
{
    exam::ExamState state = nothingShown();
    state.ball1 = {100, 3740, 480, 480, true}; // 6.67, 249.33 px: to the nearest pixel
    state.ceiling.visible = true; // ceiling at -240: only its lower half shows
    state.failureBanner = {120, 1020, 4455, 1215, true}; // banner stretched over 297 x 81
    const QImage image = paint(state);

    QCOMPARE(QColor(image.pixel(7, 249)), QColor(7, 0, 0));
    QCOMPARE(QColor(image.pixel(6, 249)), QColor(0, 255, 255));
    QCOMPARE(QColor(image.pixel(38, 280)), QColor(7, 0, 0));
    QCOMPARE(QColor(image.pixel(39, 281)), QColor(0, 255, 255));
    QCOMPARE(QColor(image.pixel(300, 15)), QColor(4, 0, 0));
    QCOMPARE(QColor(image.pixel(300, 16)), QColor(0, 255, 255));
    QCOMPARE(QColor(image.pixel(8, 68)), QColor(2, 0, 0));
    QCOMPARE(QColor(image.pixel(304, 148)), QColor(2, 0, 0));
    QCOMPARE(QColor(image.pixel(305, 148)), QColor(0, 255, 255));
    QCOMPARE(QColor(image.pixel(8, 149)), QColor(0, 255, 255));
    QCOMPARE(app::imageRect(state.failureBanner), QRect(8, 68, 297, 81));
}

void PlayfieldPainting::gaugeFillsGrowOverTheirBars()
{
    exam::ExamState state;
    state.pkGauge.width = 2500; // full P.K.: 167 of the bar's 169 pixels
    state.delGauge.width = 0; // an empty DEL gauge draws no fill at all
    QPixmap still; // the bars and labels, painted by the first paint
    const auto paint = [&] {
        QImage image(221, 45, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        app::paintGauges(painter, state, still);
        return image;
    };
    const QImage image = paint();
    QVERIFY(!still.isNull());
    QCOMPARE(paint(), image); // and copied from there

    QCOMPARE(QColor(image.pixel(48, 8)), QColor(Qt::black));   // fill's border
    QCOMPARE(QColor(image.pixel(100, 8)), QColor(255, 0, 0));  // red fill
    QCOMPARE(QColor(image.pixel(213, 8)), QColor(255, 0, 0));
    QCOMPARE(QColor(image.pixel(214, 8)), QColor(Qt::black));  // fill's right border
    QCOMPARE(QColor(image.pixel(215, 8)), QColor(Qt::white));  // the bar behind
    QCOMPARE(QColor(image.pixel(216, 8)), QColor(Qt::black));  // the bar's border
    QCOMPARE(QColor(image.pixel(48, 29)), QColor(Qt::black));  // DEL bar's border, no fill
    QCOMPARE(QColor(image.pixel(60, 29)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(2, 20)), QColor(Qt::black));   // gap between the labels
}

// A frame repaints only what changed: painting the new state inside that
// region over the old picture gives the new picture whole; the region holds
// at most a rectangle for each box that moved, and nothing far from it.
void PlayfieldPainting::aChangeRepaintsWhatItMoved_data()
{
    QTest::addColumn<Member>("box");
    QTest::addColumn<exam::Image>("before");
    QTest::addColumn<exam::Image>("after");
    QTest::addColumn<int>("rects");
    QTest::addColumn<int>("mostPixels");

    // A ball's step, 100 twips on each axis: its 32-pixel boxes overlap.
    QTest::newRow("ball step") << &exam::ExamState::ball1 << exam::Image{900, 2000, 480, 480, true}
                               << exam::Image{1000, 1900, 480, 480, true} << 1 << 39 * 39;
    QTest::newRow("ball 2 bounces") << &exam::ExamState::ball2 << exam::Image{4200, 0, 480, 480, true}
                                    << exam::Image{4100, 100, 480, 480, true} << 1 << 39 * 39;
    QTest::newRow("bug step") << &exam::ExamState::bug << exam::Image{605, 1680, 480, 480, true}
                              << exam::Image{610, 1680, 480, 480, true} << 1 << 33 * 32;
    QTest::newRow("ceiling sinks") << &exam::ExamState::ceiling << exam::Image{0, -240, 4695, 480, true}
                                   << exam::Image{0, -230, 4695, 480, true} << 1 << 313 * 33;
    // A third of a pixel: the same pixels, nothing to repaint.
    QTest::newRow("bug step within a pixel") << &exam::ExamState::bug << exam::Image{600, 1680, 480, 480, true}
                                             << exam::Image{605, 1680, 480, 480, true} << 0 << 0;
    // A new level puts a ball back: two places apart, each repainted alone.
    QTest::newRow("ball put back") << &exam::ExamState::ball1 << exam::Image{3000, 600, 480, 480, true}
                                   << exam::Image{0, 3840, 480, 480, true} << 2 << 2 * 32 * 32;
    QTest::newRow("ball shown") << &exam::ExamState::ball1 << exam::Image{0, 3840, 480, 480, false}
                                << exam::Image{0, 3840, 480, 480, true} << 1 << 32 * 32;
    QTest::newRow("ball hidden") << &exam::ExamState::ball1 << exam::Image{900, 900, 480, 480, true}
                                 << exam::Image{900, 900, 480, 480, false} << 1 << 32 * 32;
    QTest::newRow("banner falls") << &exam::ExamState::failureBanner << exam::Image{120, -1080, 4455, 1215, true}
                                  << exam::Image{120, -960, 4455, 1215, true} << 1 << 297 * 89;
}

void PlayfieldPainting::aChangeRepaintsWhatItMoved()
{
    QFETCH(Member, box);
    QFETCH(exam::Image, before);
    QFETCH(exam::Image, after);
    QFETCH(int, rects);
    QFETCH(int, mostPixels);

    exam::ExamState was = nothingShown();
    was.examinee = {1800, 3720, 480, 480, true}; // what stays, behind
    was.ball2 = {2400, 2400, 480, 480, true};
    was.*box = before;
    exam::ExamState is = was;
    is.*box = after;

    const QRegion region = app::playfieldChanges(was, is);
    QCOMPARE(region.rectCount(), rects);
    int pixels = 0;
    for (const QRect &r : region)
        pixels += r.width() * r.height();
    QVERIFY2(pixels <= mostPixels, qPrintable(QString::number(pixels)));
    QVERIFY(app::playfieldChanges(is, is).isEmpty()); // a frame that changed nothing repaints nothing

    QImage repainted = paint(was);
    {
        QPainter painter(&repainted);
        painter.setClipRegion(region);
        painter.fillRect(repainted.rect(), QColor(0, 255, 255)); // the field under the boxes
        app::paintPlayfield(painter, is, solidPictures());
    }
    QCOMPARE(repainted, paint(is));
}

void PlayfieldPainting::aGaugeRepaintsOnlyItsChangedColumns()
{
    exam::ExamState was;
    was.pkGauge.width = 1200;
    was.delGauge.width = 600;
    exam::ExamState is = was;
    is.pkGauge.width = 1230; // two pixels on
    QPixmap still;
    QImage image(221, 45, QImage::Format_RGB32); // the panel, painted whole or repainted in a region
    const auto paint = [&](const exam::ExamState &state, const QRegion &clip) {
        if (clip.isEmpty())
            image.fill(Qt::black);
        QPainter painter(&image);
        if (!clip.isEmpty())
            painter.setClipRegion(clip);
        app::paintGauges(painter, state, still);
        return image;
    };
    const QRegion grown = app::gaugeChanges(was, is);
    QCOMPARE(grown.rectCount(), 1);
    QVERIFY2(grown.boundingRect().width() <= 3, qPrintable(QString::number(grown.boundingRect().width())));
    paint(was, {});
    const QImage repainted = paint(is, grown);
    QCOMPARE(repainted, paint(is, {}));

    exam::ExamState emptied = is;
    emptied.pkGauge.width = 0; // 屈折 empties it: the whole fill goes
    emptied.delGauge.width = 630;
    const QRegion both = app::gaugeChanges(is, emptied);
    paint(is, {});
    const QImage repaintedEmpty = paint(emptied, both);
    QCOMPARE(repaintedEmpty, paint(emptied, {}));
    QVERIFY(app::gaugeChanges(emptied, emptied).isEmpty());
}

QTEST_MAIN(PlayfieldPainting)
#include "tst_playfield_painting.moc"
