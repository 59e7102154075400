// The examination window as it is loaded: every control at its design
// place and state, the window's frame, menus, tab order and focus.

#include "app/widgets/picture_box.h"
#include "app/windows/exam_painting.h"
#include "assets/picture_names.h"
#include "tests/app_test_support.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>

using apptest::ExamWindow;

// Builds the examination window and compares what it holds with literal design values: geometry,
// fonts, colours, window flags, menu items, sampled pixels, tab order and the starting state of
// the rules. Each test function makes its own ExamWindow, so no test sees what another did to the
// window. Place and picture box checks are driven by rows from their _data functions and read the
// widgets without calling showActive(). The tests that need screen positions, painted pixels or
// keyboard focus call showActive() first.
class ExamWindowDesign : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first test and also before the _data functions, so rows
    // that read the application palette see it as set up here.
    void initTestCase() { apptest::setUpApplication(); }

    // Qt Test finds a row source by its name, the test's own name plus _data. Renaming one of the
    // pair without the other leaves the test without its rows.
    void controlsStandAtTheirDesignPlaces_data();
    void controlsStandAtTheirDesignPlaces();
    void picturBoxesHoldTheirChildrenInsideTheirFrames_data();
    void picturBoxesHoldTheirChildrenInsideTheirFrames();
    void textsAndButtonsHaveTheirDesignFontsAndStates();
    void windowHasAFixedDialogFrameAndItsClientAreaUnderTheMenuBar();
    void menuBarHasTheThreeDesignedItemsAndTheHelpMenu();
    void playfieldShowsOnlyThePlayerFigureAndGaugesShowSlivers();
    void tabWalksTheDesignOrderFromThePlayfield();
    void timersAndIntegersStartStopped();
};

void ExamWindowDesign::controlsStandAtTheirDesignPlaces_data()
{
    // Column names and types must match the QFETCH lines of the test exactly; a mismatch shows up
    // only at run time.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container"); // "board" or the picture box it stands in
    QTest::addColumn<QRect>("place");       // pixels, inside its container
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("tabStop");

    // Twips / 15; the window's own controls first, front to back.
    QTest::newRow("Picture4 examiner") << "Picture4" << "board" << QRect(328, 176, 169, 177) << true << true;
    QTest::newRow("Picture3 level") << "Picture3" << "board" << QRect(352, 72, 137, 97) << true << true;
    QTest::newRow("Command2 消去") << "Command2" << "board" << QRect(0, 336, 89, 25) << true << true;
    QTest::newRow("Picture2 gauges") << "Picture2" << "board" << QRect(96, 312, 225, 49) << true << true;
    QTest::newRow("Command1 屈折") << "Command1" << "board" << QRect(0, 312, 89, 25) << true << true;
    QTest::newRow("Picture1 playfield") << "Picture1" << "board" << QRect(0, 0, 313, 297) << true << true;
    // The one control here that is disabled, yet it is expected to keep its tab stop: the enabled
    // state alone makes Tab pass over it, not its focus policy.
    QTest::newRow("Command3 確認") << "Command3" << "Picture4" << QRect(48, 152, 73, 17) << false << true;
    QTest::newRow("Text2 message") << "Text2" << "Picture4" << QRect(8, 88, 145, 57) << true << true;
    // 16 + 121 = 137, the full width of Picture3, so the text box ends exactly at the right edge
    // of its container.
    QTest::newRow("Text1 level display") << "Text1" << "Picture3" << QRect(16, 40, 121, 48) << true << true;
}

void ExamWindowDesign::controlsStandAtTheirDesignPlaces()
{
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QRect, place);
    QFETCH(bool, enabled);
    QFETCH(bool, tabStop);

    ExamWindow exam;
    auto *control = exam.window->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), place);
    // isVisibleTo() asks whether the control would show once the window does, so it holds without
    // the window being shown. isVisible() would also depend on the window itself.
    QVERIFY(control->isVisibleTo(exam.window));
    QCOMPARE(control->isEnabled(), enabled);
    // TabFocus is a single bit of the policy: StrongFocus contains it, ClickFocus does not. The
    // bool() reduces the masked flags to the type of the column.
    QCOMPARE(bool(control->focusPolicy() & Qt::TabFocus), tabStop);

    // Children of a picture box stand on its inside, which is a child of the box.
    QWidget *parent = control->parentWidget();
    if (container == QLatin1String("board")) {
        QCOMPARE(parent->objectName(), QStringLiteral("board"));
    } else {
        QVERIFY(qobject_cast<app::Canvas *>(parent));
        // Two steps up: the control's parent is the canvas, and only the canvas's parent carries
        // the name of the picture box.
        QCOMPARE(parent->parentWidget()->objectName(), container);
    }
}

void ExamWindowDesign::picturBoxesHoldTheirChildrenInsideTheirFrames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("sunken");
    QTest::addColumn<QColor>("background");

    QTest::newRow("Picture1") << "Picture1" << true << QColor(0, 255, 255);
    QTest::newRow("Picture2") << "Picture2" << true << QColor(0, 0, 0);
    QTest::newRow("Picture3") << "Picture3" << false << QColor(192, 192, 192);
    // This colour comes from the running application's palette, not from a fixed value, so the row
    // follows whatever button colour is in force when the rows are built.
    QTest::newRow("Picture4") << "Picture4" << true << QApplication::palette().color(QPalette::Button);
}

void ExamWindowDesign::picturBoxesHoldTheirChildrenInsideTheirFrames()
{
    QFETCH(QString, name);
    QFETCH(bool, sunken);
    QFETCH(QColor, background);

    ExamWindow exam;
    auto *box = exam.window->findChild<app::PictureBox *>(name);
    QVERIFY(box);
    QCOMPARE(box->frameShadow() == QFrame::Sunken, sunken);
    // A flat box must have no frame width at all, otherwise its inside would shrink and its
    // children would shift by the frame.
    QCOMPARE(box->frameWidth() > 0, sunken);
    // contentsRect() leaves the frame out, so position (0, 0) of a child lies just inside the
    // frame, and children are clipped there instead of painting over it.
    QCOMPARE(box->inside()->geometry(), box->contentsRect());
    QCOMPARE(box->inside()->palette().color(QPalette::Window), background);
    // The palette colour alone paints nothing for a plain child widget; this flag makes Qt fill
    // the inside with it.
    QVERIFY(box->inside()->autoFillBackground());
}

void ExamWindowDesign::textsAndButtonsHaveTheirDesignFontsAndStates()
{
    ExamWindow exam;
    auto *text1 = exam.window->findChild<QLineEdit *>(app::designerObjectName(exam::designer::kLevelDisplay));
    auto *text2 = exam.window->findChild<QPlainTextEdit *>(app::designerObjectName(exam::designer::kExaminerMessage));
    QVERIFY(text1 && text2);

    // The level display: unlocked, frameless, big blue bold italic fixed-pitch.
    QVERIFY(!text1->isReadOnly());
    QVERIFY(!text1->hasFrame());
    QVERIFY(text1->text().isEmpty());
    // QFontInfo reports the font actually matched, not the one asked for, so a substituted family
    // fails here even when the widget's font names the right one.
    const QFontInfo levelFont(text1->font());
    QCOMPARE(levelFont.family(), QStringLiteral("IPAGothic"));
    QCOMPARE(levelFont.pixelSize(), 48);
    QVERIFY(levelFont.bold());
    QVERIFY(levelFont.italic());
    QCOMPARE(text1->palette().color(QPalette::Text), QColor(0, 0, 255));
    // The same grey as the background of Picture3, so the frameless text box does not stand out
    // from its panel.
    QCOMPARE(text1->palette().color(QPalette::Base), QColor(192, 192, 192));

    // The message panel: locked, white on blue, empty.
    QVERIFY(text2->isReadOnly());
    QVERIFY(text2->toPlainText().isEmpty());
    QCOMPARE(text2->palette().color(QPalette::Text), QColor(255, 255, 255));
    QCOMPARE(text2->palette().color(QPalette::Base), QColor(0, 0, 255));
    QCOMPARE(text2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    for (const char *name : {"Command1", "Command2"}) {
        const QFontInfo font(apptest::button(exam.window, name)->font());
        QCOMPARE(font.family(), QStringLiteral("IPAGothic"));
        // At 96 dots per inch, 8.25 * 96 / 72 = 11 pixels.
        QCOMPARE(font.pixelSize(), 11); // 8.25 pt
    }
    QCOMPARE(apptest::button(exam.window, exam::Control::Deflect)->text(), QStringLiteral("屈折"));
    QCOMPARE(apptest::button(exam.window, exam::Control::Erase)->text(), QStringLiteral("消去"));
    QCOMPARE(apptest::button(exam.window, exam::Control::Confirm)->text(), QStringLiteral("確認"));
    // 消去 lies over the lowest pixel row of 屈折.
    QWidget *board = exam.window->findChild<QWidget *>("board");
    // 屈折 covers rows 312 to 336 and 消去 rows 336 to 360, so row 336 belongs to both. childAt()
    // returns the topmost child, which makes this a check of stacking order.
    QCOMPARE(board->childAt(10, 336), apptest::button(exam.window, exam::Control::Erase));
}

void ExamWindowDesign::windowHasAFixedDialogFrameAndItsClientAreaUnderTheMenuBar()
{
    ExamWindow exam;
    exam.showActive();
    app::ExamWindow *window = exam.window;

    QCOMPARE(window->windowTitle(), QStringLiteral("ポムル"));
    QVERIFY(!window->windowIcon().isNull());
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::FramelessWindowHint));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(window->palette().color(QPalette::Window), QColor(192, 192, 192));

    // The game's client area: 7530 x 5475 twips at (1920, 1515).
    QWidget *board = window->findChild<QWidget *>("board");
    QCOMPARE(board->size(), QSize(502, 365));
    // 1920 / 15 = 128 and 1515 / 15 = 101. It is the board that stands at this point of the
    // screen; the title bar and menu bar lie above it.
    QCOMPARE(board->mapToGlobal(QPoint(0, 0)), QPoint(128, 101));
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the first row
    // below the menu bar.
    QCOMPARE(window->menuBar()->geometry().bottom() + 1, board->geometry().top());
}

void ExamWindowDesign::menuBarHasTheThreeDesignedItemsAndTheHelpMenu()
{
    ExamWindow exam;
    QList<QAction *> items = exam.window->menuBar()->actions();
    // The one thing added to the designed window: a fourth item, last, whose
    // menu leads to the help and the settings.
    QCOMPARE(items.size(), 4);
    // Taking the help item out leaves only the three designed items for the loop below, which
    // demands that an item has no menu.
    QAction *help = items.takeLast();
    QCOMPARE(help, apptest::menuItem(exam.window, "help"));
    QCOMPARE(help->text(), QStringLiteral("ヘルプ(&H)")); // Alt+H opens it
    QVERIFY(help->menu());
    // Alt+H comes from the & in the caption, not from a shortcut, so this stays empty.
    QVERIFY(help->shortcut().isEmpty());
    QStringList captions;
    for (QAction *item : items) {
        captions << item->text();
        QVERIFY(item->isEnabled());
        QVERIFY(item->isVisible());
        QVERIFY(!item->isChecked());
        QVERIFY(!item->menu());
        QVERIFY(item->shortcut().isEmpty());
    }
    // The captions were gathered in menu order, so this checks the order as well as the wording.
    QCOMPARE(captions, (QStringList{"はじめから", "つづきから", "終わりにする"}));
    QCOMPARE(items.at(0), apptest::menuItem(exam.window, exam::Control::StartOver));
    QCOMPARE(items.at(1), apptest::menuItem(exam.window, exam::Control::Retry));
    QCOMPARE(items.at(2), apptest::menuItem(exam.window, exam::Control::Quit));
}

void ExamWindowDesign::playfieldShowsOnlyThePlayerFigureAndGaugesShowSlivers()
{
    ExamWindow exam;
    exam.showActive();
    const app::ExamPictures pictures = app::ExamPictures::load();

    // Grabbing the inside rather than the box gives pixel coordinates without the frame, the same
    // ones the children are placed by.
    const QImage field = exam.window->findChild<app::PictureBox *>(app::designerObjectName(exam::designer::kPlayfield))->inside()->grab().toImage();
    const QRect player(136, 256, 32, 32);
    const QImage playerPicture = pictures.player.toImage();
    // Sample points within the 32 x 32 figure; (16, 16) is read at (152, 272) of the field. Points
    // that are not fully opaque are skipped, because there the field's colour would mix in.
    for (const QPoint p : {QPoint(16, 16), QPoint(8, 8), QPoint(24, 20)})
        if (qAlpha(playerPicture.pixel(p)) == 255)
            QCOMPARE(field.pixelColor(player.topLeft() + p), playerPicture.pixelColor(p));
    // Balls, bug, banner, ceiling and flash are hidden: their places show the playfield.
    for (const QPoint p : {QPoint(16, 272), QPoint(288, 272), QPoint(150, 5), QPoint(150, 40), QPoint(5, 272)})
        QCOMPARE(field.pixelColor(p), QColor(0, 255, 255));

    // Each gauge fill is a 15-twip sliver at the left end of its white bar.
    const QImage gauges = exam.window->findChild<app::PictureBox *>(app::designerObjectName(exam::designer::kGaugePanel))->inside()->grab().toImage();
    // 15 twips are one pixel: column 48 is the fill, and column 49 already shows the bar behind
    // it.
    QCOMPARE(gauges.pixelColor(48, 29), QColor(0, 0, 255));     // DEL fill
    QCOMPARE(gauges.pixelColor(49, 29), QColor(255, 255, 255)); // DEL bar
    QCOMPARE(gauges.pixelColor(60, 8), QColor(255, 255, 255));  // P.K. bar
    QCOMPARE(gauges.pixelColor(216, 8), QColor(0, 0, 0));       // P.K. bar's right border
    // 8 twips are about half a pixel, which after rounding moves the right border one column left,
    // from 216 to 215.
    QCOMPARE(gauges.pixelColor(215, 29), QColor(0, 0, 0));      // DEL bar is 8 twips shorter
}

void ExamWindowDesign::tabWalksTheDesignOrderFromThePlayfield()
{
    ExamWindow exam;
    exam.showActive();
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Picture1"));

    QStringList walk{QApplication::focusWidget()->objectName()};
    // Eight different stops, so eight Tabs come back to the start and show that the walk is a
    // closed ring.
    for (int i = 0; i < 8; ++i) {
        // The focus widget is asked for anew each time, since the key must go to whichever control
        // holds the focus now. Text2 lets Tab through because it is read-only; an editable
        // QPlainTextEdit would by default insert a tab character.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walk << QApplication::focusWidget()->objectName();
    }
    // 確認 is disabled at load and so skipped; labels and sound players are no tab stops.
    QCOMPARE(walk, (QStringList{"Picture1", "Command1", "Picture2", "Command2", "Picture3", "Text1",
                                "Picture4", "Text2", "Picture1"}));
}

void ExamWindowDesign::timersAndIntegersStartStopped()
{
    ExamWindow exam;
    QVERIFY(!exam.anyTimerRunning());
    // Compares the whole state with a default one, so a load handler that changed a compared field
    // would fail here.
    QCOMPARE(exam.state(), exam::ExamState{});
    QCOMPARE(exam.cueLog.opened, 1); // the load handler opened the sound players
    QVERIFY(!exam.cueLog.windowVisibleWhenOpened);
}

// Widgets, palettes and focus need a QApplication, which this macro creates before the test
// object; QTEST_APPLESS_MAIN would not.
QTEST_MAIN(ExamWindowDesign)
#include "tst_exam_window_design.moc"
