// The examination window repaints only what a handler changed. Whatever it
// leaves alone must already be right: after many small repaints the screen
// shows exactly what painting the whole window afresh shows.

#include "tests/app_test_support.h"

#include <QScreen>

#include <optional>

using exam::TimerId;

namespace {

// Reads back the pixels the screen already shows, without asking the window to paint. Both helpers
// convert to RGB32, so a difference in image format or alpha cannot pass for a difference in the
// picture.
QImage onScreen(QWidget *window)
{
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// QWidget::grab() renders the whole widget into a new pixmap, so nothing left over from earlier
// partial repaints can get into this picture.
QImage paintedAfresh(QWidget *window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where two pictures differ, for the failure message.
QString firstDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes differ");
    // Goes row by row, so the pixel reported is the leftmost one in the topmost row that differs.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("first at %1,%2: screen %3, afresh %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16)
                    .arg(b.pixel(x, y), 8, 16);
    // An empty string means the pictures are equal; the test relies on that in both its QCOMPARE
    // and its QVERIFY2.
    return {};
}

} // namespace

class ScreenFollowsState : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { apptest::setUpApplication(); }
    void screenIsAFreshPaintAfterEveryStep_data();
    void screenIsAFreshPaintAfterEveryStep();
};

void ScreenFollowsState::screenIsAFreshPaintAfterEveryStep_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("delGauge");
    QTest::addColumn<std::optional<exam::Control>>("press"); // pressed every 300 ms of play
    QTest::addColumn<int>("playMs");

    QTest::newRow("level 1, the ball runs into the examinee") << 1 << 0 << std::optional<exam::Control>() << 6000;
    QTest::newRow("level 1, 屈折 whenever the gauge allows") << 1 << 0 << std::optional(exam::Control::Deflect) << 4000;
    QTest::newRow("level 1 erased at a full DEL gauge") << 1 << 2512 << std::optional(exam::Control::Erase) << 1000;
    QTest::newRow("level 3, the ceiling sinks") << 3 << 0 << std::optional(exam::Control::Deflect) << 4000;
    QTest::newRow("level 7, everything moves") << 7 << 0 << std::optional(exam::Control::Deflect) << 5000;
}

void ScreenFollowsState::screenIsAFreshPaintAfterEveryStep()
{
    QFETCH(int, level);
    QFETCH(int, delGauge);
    QFETCH(std::optional<exam::Control>, press);
    QFETCH(int, playMs);

    exam::ExamState waiting;
    app::DebugStart{level, delGauge}.apply(waiting);
    apptest::ExamWindow exam(waiting);
    exam.showActive();
    QCoreApplication::processEvents();
    exam.advance(1000); // the examiner blinks while waiting
    QCoreApplication::processEvents();
    QCOMPARE(firstDifference(onScreen(exam.window), paintedAfresh(exam.window)), QString());

    exam.clickButton(exam::Control::Confirm);
    int compared = 0;
    // Play may close the window before playMs is up, so the loop also stops once exam.window is
    // null.
    for (int ms = 0; ms < playMs && exam.window; ms += 20) {
        exam.advance(20);
        if (press && ms % 300 == 0)
            exam.clickButton(*press);
        QCoreApplication::processEvents(); // the repaint of what changed
        // Steps are 20 ms, so every fifth one is compared. The row with 1000 ms of play gives ten
        // comparisons, at 0, 100 and so on to 900.
        if (ms % 100 == 0) {
            QVERIFY2(firstDifference(onScreen(exam.window), paintedAfresh(exam.window)).isEmpty(),
                     qPrintable(QStringLiteral("after %1 ms: %2")
                                    .arg(ms)
                                    .arg(firstDifference(onScreen(exam.window), paintedAfresh(exam.window)))));
            ++compared;
        }
    }
    // Without this, a window that went away early would end the loop and pass with little or
    // nothing compared. Six comparisons are the least accepted, so play must get as far as the
    // step at 500 ms.
    QVERIFY(compared > 5);
}

QTEST_MAIN(ScreenFollowsState)
#include "tst_screen_follows_state.moc"
