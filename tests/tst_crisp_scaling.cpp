// At any scale factor the examination window keeps its layout and its
// pixel art stays sharp: every screen pixel of a stretched picture is one of
// the picture's own colours, never a blend of two.

#include "assets/picture_names.h"
#include "tests/app_test_support.h"

#include <QImage>
#include <QSet>
#include <QWidget>

#include <cmath>

namespace {

QSet<QRgb> coloursOf(const QImage &image)
{
    QSet<QRgb> colours;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) == 255)
                colours.insert(argb.pixel(x, y) | 0xff000000u);
    return colours;
}

// The colours found in a logical rectangle of a grabbed image, at its scale.
QSet<QRgb> coloursIn(const QImage &grabbed, const QRect &logical)
{
    const qreal dpr = grabbed.devicePixelRatio();
    const QRect device(QPoint(qRound(logical.left() * dpr), qRound(logical.top() * dpr)),
                       QPoint(qRound((logical.right() + 1) * dpr) - 1, qRound((logical.bottom() + 1) * dpr) - 1));
    return coloursOf(grabbed.copy(device));
}

} // namespace

class CrispScaling : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { apptest::setUpApplication(); }
    void layoutKeepsItsPlaceAtThisScale();
    void stretchedPicturesStaySharp();
};

void CrispScaling::layoutKeepsItsPlaceAtThisScale()
{
    apptest::ExamWindow exam;
    exam.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(exam.window));
    QWidget *board = exam.window->findChild<QWidget *>(QStringLiteral("board"));
    QVERIFY(board);
    QCOMPARE(board->size(), QSize(502, 365)); // in device-independent pixels, at every scale
    const QImage shot = board->grab().toImage();
    const qreal scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR").toDouble() : 1.0;
    QCOMPARE(shot.devicePixelRatio(), scale);
    QCOMPARE(shot.width(), int(std::ceil(502 * scale)));
}

void CrispScaling::stretchedPicturesStaySharp()
{
    exam::ExamState state;
    state.ball1 = {960, 960, 480, 480, true}; // a ball in open play
    apptest::ExamWindow exam(state);
    exam.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(exam.window));
    QWidget *board = exam.window->findChild<QWidget *>(QStringLiteral("board"));
    const QImage shot = board->grab().toImage();

    // The title, stretched into 187 x 72 at 320, 0 and cut at the window's edge.
    const QSet<QRgb> title = coloursOf(QImage(QString::fromLatin1(pictures::kTitle)));
    const QSet<QRgb> titleOnScreen = coloursIn(shot, QRect(322, 2, 176, 66));
    QVERIFY2(titleOnScreen.size() > 2, "the title is not drawn");
    QVERIFY2(title.contains(titleOnScreen), "the title is smoothed");

    // Ball 1 at natural size on the playfield's cyan, inside its frame.
    QSet<QRgb> ball = coloursOf(QImage(QString::fromLatin1(pictures::kBall)));
    ball.insert(qRgb(0, 255, 255));
    QWidget *playfield = exam.window->findChild<QWidget *>(app::designerObjectName(exam::designer::kPlayfield));
    QVERIFY(playfield);
    const QPoint origin = playfield->mapTo(board, QPoint(0, 0)) + playfield->contentsRect().topLeft();
    const QSet<QRgb> ballOnScreen = coloursIn(shot, QRect(origin + QPoint(64, 64), QSize(32, 32)));
    QVERIFY2(ballOnScreen.contains(qRgb(0, 0, 0)), "the ball is not drawn");
    QVERIFY2(ball.contains(ballOnScreen), "the ball is smoothed");
}

QTEST_MAIN(CrispScaling)
#include "tst_crisp_scaling.moc"
