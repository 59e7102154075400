// The windows from the splash to the end of the program: each window at
// its place, each hand-over, and each way the program ends.

#include "app/app_flow.h"
#include "app/platform/window_placement.h"
#include "app/windows/briefing_text.h"
#include "app/windows/briefing_window.h"
#include "app/windows/graduation_window.h"
#include "app/windows/splash_window.h"
#include "exam/level_table.h"
#include "tests/app_test_support.h"

#include <QAbstractTextDocumentLayout>
#include <QFontInfo>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextEdit>

using apptest::AnsweringPresenter;
using apptest::CueLog;

namespace {

// The game's windows with message boxes answered and no pauses.
struct Flow {
    // Declared before flow because members are destroyed in reverse order: the AppFlow, which is
    // handed a pointer to this presenter, goes first.
    AnsweringPresenter messages;
    CueLog cueLog;
    std::unique_ptr<app::AppFlow> flow;

    // An empty prepare leaves the examination's starting state alone; a test that needs a later
    // level passes a function that edits the state.
    explicit Flow(std::function<void(exam::ExamState &)> prepare = {})
    {
        app::AppFlow::Setup setup;
        setup.effectDurations = app::EffectDurations::instant();
        setup.openCuePlayers = cueLog.opener();
        setup.messages = &messages;
        setup.prepareExamination = std::move(prepare);
        flow = std::make_unique<app::AppFlow>(std::move(setup));
    }

    // Runs the start-up and opens the examination window.
    void toExamination()
    {
        flow->start();
        // Retries while the event loop runs, since the briefing opens from the splash's tick and
        // not from start() itself.
        QTRY_VERIFY(flow->briefing());
        // Lets the splash finish unloading before the click, so that what happens next concerns
        // the briefing alone. The second call below does the same for the briefing.
        apptest::processUnloads();
        QTest::mouseClick(apptest::button(flow->briefing(), exam::designer::kTakeExamButton), Qt::LeftButton);
        apptest::processUnloads();
        QVERIFY(flow->examination());
    }

    int loaded() const { return flow->windows().loadedCount(); }
};

bool frameless(QWidget *window)
{
    return window->windowFlags() & Qt::FramelessWindowHint;
}

} // namespace

class WindowSequence : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot once, before all the others, so each test finds the application
    // already set up.
    void initTestCase() { apptest::setUpApplication(); }

    void splashHandsOverToTheBriefing();
    void splashShowsTitleAndCreditLine();
    void briefingHoldsTheTenLinesAndTheFocus();
    void briefingButtonOpensTheExaminationAndUnloadsItself();
    void briefingTakesEnterAnywhereAndSpaceOnItsButton_data();
    void briefingTakesEnterAnywhereAndSpaceOnItsButton();
    void programEndsWhenTheLastWindowIsUnloaded_data();
    void programEndsWhenTheLastWindowIsUnloaded();
    void graduationWindowShowsTheCertificateAndItsButton();
    void windowOffTheScreenIsMovedOn_data();
    void windowOffTheScreenIsMovedOn();
};

// Follows one hand-over through the loaded count: one window before it and one after it, with the
// splash destroyed in between.
void WindowSequence::splashHandsOverToTheBriefing()
{
    Flow game;
    game.flow->start();
    // A QPointer turns null when its window is destroyed, which lets the test see the unloading
    // without touching a dead object.
    QPointer<app::SplashWindow> splash = game.flow->splash();
    QVERIFY(splash);
    QVERIFY(splash->isVisible());
    QCOMPARE(game.loaded(), 1);

    // Its first tick, once it is on screen, hands over.
    QTRY_VERIFY(game.flow->briefing());
    QVERIFY(game.flow->briefing()->isVisible());
    // Right after the hand-over the splash may be destroyed already or only hidden; both are
    // accepted until the pending unloads have run.
    QVERIFY(splash.isNull() || !splash->isVisible());
    apptest::processUnloads();
    QVERIFY(splash.isNull());
    QCOMPARE(game.loaded(), 1);
    QTest::qWait(20); // the splash's timer went with it: no second briefing
    QCOMPARE(game.loaded(), 1);
}

void WindowSequence::splashShowsTitleAndCreditLine()
{
    // Built alone with a zero duration and never shown, so no briefing comes into it; geometry,
    // palette and label are read from the constructed window.
    apptest::Owned<app::SplashWindow> splash{std::chrono::microseconds{}};
    QVERIFY(frameless(splash.get()));
    QCOMPARE(splash->geometry(), QRect(205, 247, 327, 149));
    QCOMPARE(splash->palette().color(QPalette::Window), QColor(192, 192, 192));

    auto *label = splash->findChild<QLabel *>(app::designerObjectName(exam::designer::kCreditLine));
    QVERIFY(label);
    QCOMPARE(label->geometry(), QRect(72, 104, 169, 25));
    QCOMPARE(label->text(), app::SplashWindow::creditLine());
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QVERIFY(label->autoFillBackground());
    const QFontInfo font(label->font());
    QCOMPARE(font.family(), QStringLiteral("IPAPGothic"));
    // At 96 dots per inch a point is 96/72 pixels, so 14.25 x 96 / 72 = 19.
    QCOMPARE(font.pixelSize(), 19); // 14.25 pt
    QVERIFY(font.bold());
    // One line of full-width letters that fits its label.
    for (const QChar c : app::SplashWindow::creditLine())
        QVERIFY(c.unicode() >= 0x3000);
    // Measured in the label's own font, so a substituted or wider face fails here rather than
    // being cut off on screen.
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
}

void WindowSequence::briefingHoldsTheTenLinesAndTheFocus()
{
    apptest::Owned<app::BriefingWindow> briefing;
    briefing->show();
    briefing->activateWindow();
    // QApplication::focusWidget() is only meaningful once the window is active, so the focus check
    // below has to wait for this.
    QVERIFY(QTest::qWaitForWindowActive(briefing.get()));
    QVERIFY(frameless(briefing.get()));
    QCOMPARE(briefing->geometry(), QRect(166, 126, 452, 388));

    auto *text = briefing->findChild<QTextEdit *>(app::designerObjectName(exam::designer::kRulesText));
    QVERIFY(text);
    // The focus starts in the text and not on the button, which is why Enter has to work from the
    // text as well.
    QCOMPARE(QApplication::focusWidget(), text);
    QCOMPARE(text->geometry(), QRect(8, 176, 441, 169));
    QVERIFY(text->isReadOnly());
    QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByKeyboard); // the caret moves
    QCOMPARE(QFontInfo(text->font()).family(), QStringLiteral("IPAGothic"));
    // The same conversion as for the splash: 9.75 x 96 / 72 = 13.
    QCOMPARE(QFontInfo(text->font()).pixelSize(), 13); // 9.75 pt
    QCOMPARE(text->palette().color(QPalette::Base), QColor(0, 0, 255));
    QCOMPARE(text->palette().color(QPalette::Text), QColor(255, 255, 255));

    QString expected;
    // A string_view need not end in a null character, so its length is passed along. Each line
    // gets a newline, the last one too.
    for (std::string_view line : app::kBriefingLines)
        expected += QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())) + "\n";
    QCOMPARE(text->toPlainText(), expected);

    // Each line fits the box but the eighth, which the box wraps; all rows show.
    QTextDocument *document = text->document();
    int rows = 0;
    // The newline after the tenth line leaves an empty eleventh block in the document; stopping at
    // ten keeps it out of the checks.
    for (int i = 0; i < 10; ++i) {
        const QTextBlock block = document->findBlockByNumber(i);
        const int lines = block.layout()->lineCount();
        // i counts from zero, so 7 is the eighth line; the failure message adds one to name it as
        // a reader would.
        QVERIFY2(i == 7 ? lines > 1 : lines == 1, qPrintable(QStringLiteral("line %1: %2").arg(i + 1).arg(lines)));
        rows += lines;
    }
    // The rectangle is in document coordinates, which match the viewport's while the box is not
    // scrolled, so its bottom can be held against the viewport's height.
    const QRectF lastRow = document->documentLayout()->blockBoundingRect(document->findBlockByNumber(9));
    QVERIFY2(lastRow.bottom() <= text->viewport()->height(),
             qPrintable(QStringLiteral("%1 rows end at %2").arg(rows).arg(lastRow.bottom())));

    // Typing changes nothing.
    QTest::keyClicks(text, "abc");
    QCOMPARE(text->toPlainText(), expected);
}

// Drives the whole flow up to the briefing, then checks what a single click does at once and what
// only happens when the unloads are processed.
void WindowSequence::briefingButtonOpensTheExaminationAndUnloadsItself()
{
    Flow game;
    game.flow->start();
    QTRY_VERIFY(game.flow->briefing());
    apptest::processUnloads();
    QPointer<app::BriefingWindow> briefing = game.flow->briefing();
    QPushButton *start = apptest::button(briefing, exam::designer::kTakeExamButton);
    QCOMPARE(start->text(), QStringLiteral("試験を行う"));
    QCOMPARE(start->geometry(), QRect(136, 352, 177, 25));

    QTest::mouseClick(start, Qt::LeftButton);
    // No retry here: the examination window must be open by the time the click returns.
    QVERIFY(game.flow->examination());
    QVERIFY(game.flow->examination()->isVisible());
    // Its load handler (the sound players) ran before it was shown, on the design state.
    QCOMPARE(game.cueLog.opened, 1);
    // The log noted the window's visibility when the players were opened, so this proves the order
    // even though the window is visible by now.
    QVERIFY(!game.cueLog.windowVisibleWhenOpened);
    QCOMPARE(game.flow->examination()->state(), exam::ExamState{});

    // The briefing is destroyed only here, after its button's click handler has returned.
    apptest::processUnloads();
    QVERIFY(briefing.isNull());
    QCOMPARE(game.loaded(), 1);
}

void WindowSequence::briefingTakesEnterAnywhereAndSpaceOnItsButton_data()
{
    QTest::addColumn<bool>("tabToButton"); // the focus on 試験を行う, or still in the text
    // The key travels as a plain int, a type QFETCH already knows, and is cast back to Qt::Key
    // when it is pressed.
    QTest::addColumn<int>("key");
    QTest::newRow("Return in the text") << false << int(Qt::Key_Return);
    QTest::newRow("Return on the button") << true << int(Qt::Key_Return);
    QTest::newRow("keypad Enter in the text") << false << int(Qt::Key_Enter);
    QTest::newRow("Space on the button") << true << int(Qt::Key_Space);
}

void WindowSequence::briefingTakesEnterAnywhereAndSpaceOnItsButton()
{
    QFETCH(bool, tabToButton);
    QFETCH(int, key);
    apptest::Owned<app::BriefingWindow> briefing;
    // Attached before any key is pressed, so that a signal sent twice would be counted twice.
    QSignalSpy opened(briefing.get(), &app::BriefingWindow::examinationRequested);
    briefing->show();
    briefing->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(briefing.get()));

    if (tabToButton) {
        // Tab must leave the read-only text for the button instead of being taken as input; the
        // next line proves it before the key is tried.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), apptest::button(briefing.get(), exam::designer::kTakeExamButton));
    } else {
        QVERIFY(QApplication::focusWidget() != apptest::button(briefing.get(), exam::designer::kTakeExamButton));
    }
    // Sent to whichever widget has the focus, so one line serves both the rows in the text and
    // those on the button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(opened.count(), 1); // once, however the button also takes Return
    apptest::processUnloads();
    // The briefing unloads itself on the key press even with no AppFlow behind it to open the
    // examination.
    QVERIFY(briefing.window.isNull());
}

void WindowSequence::programEndsWhenTheLastWindowIsUnloaded_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("終わりにする") << "owari";
    QTest::newRow("close box") << "close";
    QTest::newRow("close box while a box is open") << "close in box";
    QTest::newRow("終了 after the last level") << "graduate";
}

void WindowSequence::programEndsWhenTheLastWindowIsUnloaded()
{
    QFETCH(QString, way);
    const bool graduating = way == QLatin1String("graduate");
    // Only the graduate row prepares a state, the last level ready for a successful erase. The
    // other rows pass an empty function, spelled out as std::function so that both branches have a
    // common type.
    Flow game(graduating ? [](exam::ExamState &state) { app::DebugStart{7, 2512}.apply(state); }
                         : std::function<void(exam::ExamState &)>{});
    // Watches from before the start-up, so an end signalled too early, during a hand-over, would
    // also be counted.
    QSignalSpy ended(game.flow.get(), &app::AppFlow::ended);
    game.toExamination();
    QPointer<app::ExamWindow> examination = game.flow->examination();

    if (way == QLatin1String("owari")) {
        apptest::menuItem(examination, exam::Control::StartOver)->trigger();
        QTest::mouseClick(apptest::button(examination, exam::Control::Confirm), Qt::LeftButton);
        examination->deliverTick(exam::TimerId::Ball1); // mid-level
        apptest::menuItem(examination, exam::Control::Quit)->trigger();
    } else if (way == QLatin1String("close")) {
        examination->close();
    } else if (way == QLatin1String("close in box")) {
        apptest::menuItem(examination, exam::Control::StartOver)->trigger();
        // Runs while the presenter has the box open, so the window is closed from inside 確認's own
        // handler. It is set after はじめから so that it cannot fire before that click.
        game.messages.whileOpen = [&](const QString &) { examination->close(); };
        QTest::mouseClick(apptest::button(examination, exam::Control::Confirm), Qt::LeftButton);
    } else {
        QTest::mouseClick(apptest::button(examination, exam::Control::Erase), Qt::LeftButton);
        QCOMPARE(game.messages.shown.last(), QString::fromUtf8(exam::sourceText(exam::TextId::EraseDone)));
        QVERIFY(game.flow->graduation());
        QVERIFY(game.flow->graduation()->isVisible());
        apptest::processUnloads();
        QVERIFY(examination.isNull());
        // Graduating is a hand-over, not an end: the examination window goes, another stays
        // loaded, and ended must stay silent until that one goes too.
        QCOMPARE(game.loaded(), 1); // the graduation window alone
        QCOMPARE(ended.count(), 0);
        QTest::mouseClick(apptest::button(game.flow->graduation(), exam::designer::kFinishButton), Qt::LeftButton);
    }

    // Common to all four ways: closing or quitting only asks for the unload, and the signal waits
    // until processUnloads() has destroyed the last window.
    QCOMPARE(ended.count(), 0); // not before the window is really gone
    apptest::processUnloads();
    QCOMPARE(ended.count(), 1);
    QCOMPARE(game.loaded(), 0);
    QVERIFY(examination.isNull());
    QVERIFY(!game.flow->graduation());
}

void WindowSequence::graduationWindowShowsTheCertificateAndItsButton()
{
    apptest::Owned<app::GraduationWindow> graduation;
    graduation->show();
    graduation->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(graduation.get()));
    QVERIFY(frameless(graduation.get()));
    QCOMPARE(graduation->geometry(), QRect(234, 198, 280, 235));
    // Compared with the application's button colour instead of a fixed value, so it follows the
    // palette in use.
    QCOMPARE(graduation->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));

    QPushButton *end = apptest::button(graduation.get(), exam::designer::kFinishButton);
    QCOMPARE(end->text(), QStringLiteral("終了"));
    QCOMPARE(end->geometry(), QRect(80, 200, 105, 33));
    QCOMPARE(QApplication::focusWidget(), end);

    // Enter on the focused button unloads it, like a click or Space.
    QTest::keyClick(end, Qt::Key_Return);
    // Hidden as soon as the key is handled, but destroyed only once the unloads are processed.
    QVERIFY(!graduation->isVisible());
    apptest::processUnloads();
    QVERIFY(graduation.window.isNull());
}

void WindowSequence::windowOffTheScreenIsMovedOn_data()
{
    QTest::addColumn<QPoint>("asked");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("placed"); // on the offscreen platform's 800 x 800 screen

    QTest::newRow("fits") << QPoint(128, 101) << QSize(502, 383) << QPoint(128, 101);
    // The right edge would be at 600 + 300 = 900, so the window moves left to 800 - 300 = 500; y
    // already fits and stays.
    QTest::newRow("past the right") << QPoint(600, 10) << QSize(300, 100) << QPoint(500, 10);
    QTest::newRow("past the bottom") << QPoint(10, 750) << QSize(100, 100) << QPoint(10, 700);
    QTest::newRow("left of the screen") << QPoint(-40, -5) << QSize(100, 100) << QPoint(0, 0);
    // Aligning the right edge would give 800 - 900 = -100; the left edge takes precedence, so x is
    // 0 and the surplus hangs off the right.
    QTest::newRow("wider than the screen") << QPoint(50, 50) << QSize(900, 100) << QPoint(0, 50);
}

void WindowSequence::windowOffTheScreenIsMovedOn()
{
    QFETCH(QPoint, asked);
    QFETCH(QSize, size);
    QFETCH(QPoint, placed);
    // The expected places are worked out for this screen, so another platform or size fails here
    // first, with a clear cause.
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 800));

    QWidget window;
    app::placeClientArea(&window, asked, size);
    // The size must come back as asked even when it exceeds the screen: windows are moved, not
    // shrunk.
    QCOMPARE(window.geometry(), QRect(placed, size));
}

// Supplies main(), which creates the application object before the first slot runs. The moc
// include after it is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(WindowSequence)
#include "tst_window_sequence.moc"
