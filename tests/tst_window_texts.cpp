// Every text the windows show, in the language the desktop asks for. The
// environment of each run names it (POMURU_TEST_LANGUAGE, "en" or "ja"):
// in English every text is the translation and fits its control, at the
// scale the run sets; in Japanese, or with no language set, every text is
// exactly the game's own.

#include "app/debug_start.h"
#include "app/settings/game_language.h"
#include "app/widgets/game_fonts.h"
#include "app/windows/briefing_text.h"
#include "app/windows/briefing_window.h"
#include "app/windows/exam_text.h"
#include "app/windows/graduation_window.h"
#include "app/windows/help_window.h"
#include "app/windows/message_presenter.h"
#include "app/windows/records_window.h"
#include "app/windows/settings_window.h"
#include "app/windows/splash_window.h"
#include "exam/level_table.h"
#include "tests/app_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QMenu>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextLayout>

#include <QtMath>

#include <algorithm>
#include <chrono>

using apptest::ExamWindow;

// examinerLines_data() has a column of this type, and Qt Test stores column values through the
// metatype system.
Q_DECLARE_METATYPE(exam::TextId)

namespace {

// Set once in initTestCase() and read by the helpers and tests from then on; one run of the
// program covers one language.
bool english = false;

// What a text of the game must read: its translation in English, which is
// really English (no Japanese left in it), or the Japanese source itself.
QString expected(const char *context, std::string_view source)
{
    // translate() takes C strings, and a string_view need not end in a null character, so the
    // source is copied first.
    const std::string terminated(source);
    const QString japanese = QString::fromUtf8(terminated.c_str());
    // Without an entry for this context and source, translate() returns the source unchanged. That
    // gives just a warning below, so callers that must not accept Japanese in an English run also
    // check the result with isEnglish().
    const QString shown = QCoreApplication::translate(context, terminated.c_str());
    if (!english) {
        if (shown != japanese)
            qWarning() << "translated under Japanese:" << japanese << "->" << shown;
        // The Japanese run expects the source itself, whatever the lookup gave, so a window that
        // shows a translation fails the caller's comparison.
        return japanese;
    }
    for (const QChar c : shown)
        if (c.unicode() >= 0x2E80) // CJK, kana and full-width forms
            qWarning() << "not translated:" << japanese << "->" << shown;
    return shown;
}

// A text of the rules, as the window must show it.
QString expected(exam::TextId text)
{
    // The texts of the rules share the context "exam"; the briefing lines and the message box
    // caption are looked up under contexts of their own.
    return expected("exam", exam::sourceText(text));
}

// What a text shows, without the word joiners that keep a numeral and its
// counter on one line.
QString withoutJoiners(QString text)
{
    return text.remove(QChar(0x2060));
}

bool isEnglish(const QString &text)
{
    // One character from the CJK range on is enough to fail: ポ is U+30DD and the full-width Ｐ is
    // U+FF30, while é at U+00E9 passes. An empty text counts as English, so callers that need a
    // text must check for that separately.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x2E80; });
}

// The rectangle a push button keeps for its caption, and whether it holds it.
void verifyButtonFits(QPushButton *button)
{
    QStyleOptionButton option;
    // initFrom() copies the general widget state such as the rectangle, palette and font metrics,
    // but not the caption, which is therefore set by hand.
    option.initFrom(button);
    option.text = button->text();
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // boundingRect() does not clip: a caption too wide for the rectangle gives a larger one that
    // sticks out on both sides, and contains() catches it. TextShowMnemonic keeps the & of a
    // mnemonic from being counted as a letter.
    const QRect text = QFontMetrics(button->font()).boundingRect(contents, Qt::AlignCenter | Qt::TextShowMnemonic,
                                                                  button->text());
    QVERIFY2(contents.contains(text), qPrintable(QStringLiteral("%1: text %2 wide in %3")
                                                     .arg(button->text())
                                                     .arg(text.width())
                                                     .arg(contents.width())));
}

// A word-wrapping text box shows all of its text without scrolling: no
// line is cut at the right (the spaces a line ends with, which the box lets
// hang past its edge, aside), and none lies below the box.
void verifyNoScrolling(QAbstractScrollArea *box, QTextDocument *document)
{
    // The document keeps its margin on both sides, so a viewport 200 wide with a margin of 4
    // leaves 192 for text. The document is a separate parameter because QTextEdit and
    // QPlainTextEdit share just the scroll area as a base, and that has no document().
    const qreal room = box->viewport()->width() - 2 * document->documentMargin();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        // A block that was never laid out has no lines, and the loop below would then pass without
        // measuring anything.
        QVERIFY(layout && layout->lineCount() > 0);
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QString part = block.text().mid(line.textStart(), line.textLength());
            // naturalTextWidth() is what the text itself takes up; width() would give the width
            // the line was allowed and could not show an overflow.
            QVERIFY2(line.x() + line.naturalTextWidth() <= room,
                     qPrintable(QStringLiteral("\"%1\" %2 wide in %3").arg(part).arg(line.naturalTextWidth()).arg(room)));
        }
    }
    // QTextEdit scrolls in pixels and QPlainTextEdit in lines, but a maximum of 0 means for both
    // that nothing lies outside the view.
    QCOMPARE(box->verticalScrollBar()->maximum(), 0);
}

} // namespace

class WindowTexts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void controlTexts_data();
    void controlTexts();
    void menuItemsFitTheBar();
    void altHOpensTheHelpMenu();
    void comfortWindowsTextsFit_data();
    void comfortWindowsTextsFit();
    void briefing();
    void examinerLines_data();
    void examinerLines();
    void levelStarts_data();
    void levelStarts();
    void erases_data();
    void erases();
    void retry();
    void messageBox();
    void numeralsKeepTheirCounters_data();
    void numeralsKeepTheirCounters();
    void faces_data();
    void faces();
};

void WindowTexts::initTestCase()
{
    apptest::setUpApplication();
    const QByteArray asked = qgetenv("POMURU_TEST_LANGUAGE");
    // Without this check a missing or misspelt variable would silently count as a Japanese run.
    QVERIFY2(asked == "en" || asked == "ja", "POMURU_TEST_LANGUAGE names the language the run expects");
    english = asked == "en";
    // Installed before a test builds its first window. The variable states just what the run
    // expects; the comparison below checks that the game reached the same language by itself.
    const app::Language language = app::installGameLanguage(*QCoreApplication::instance());
    QCOMPARE(language, english ? app::Language::English : app::Language::Japanese);
    qInfo() << "ui languages" << QLocale::system().uiLanguages() << "scale"
            << qgetenv("QT_SCALE_FACTOR");
}

void WindowTexts::controlTexts_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control"); // empty: the window's caption
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("source");

    namespace designer = exam::designer;
    const auto name = [](std::string_view designed) { return app::designerObjectName(designed); };
    QTest::newRow("splash credit line") << name(designer::kSplashWindow) << name(designer::kCreditLine) << QByteArray("app::SplashWindow")
                                        << QByteArray("ＰＯＭＵＲＵ　ＴＥＡＭ");
    QTest::newRow("briefing button") << name(designer::kBriefingWindow) << name(designer::kTakeExamButton) << QByteArray("app::BriefingWindow")
                                     << QByteArray("試験を行う");
    QTest::newRow("examination caption") << name(designer::kExamWindow) << QString() << QByteArray("app::ExamWindow") << QByteArray("ポムル");
    QTest::newRow("屈折") << name(designer::kExamWindow) << app::designerObjectName(exam::Control::Deflect) << QByteArray("app::ExamWindow") << QByteArray("屈折");
    QTest::newRow("消去") << name(designer::kExamWindow) << app::designerObjectName(exam::Control::Erase) << QByteArray("app::ExamWindow") << QByteArray("消去");
    QTest::newRow("確認") << name(designer::kExamWindow) << app::designerObjectName(exam::Control::Confirm) << QByteArray("app::ExamWindow") << QByteArray("確認");
    QTest::newRow("はじめから") << name(designer::kExamWindow) << app::designerObjectName(exam::Control::StartOver) << QByteArray("app::ExamWindow") << QByteArray("はじめから");
    QTest::newRow("つづきから") << name(designer::kExamWindow) << app::designerObjectName(exam::Control::Retry) << QByteArray("app::ExamWindow") << QByteArray("つづきから");
    QTest::newRow("終わりにする") << name(designer::kExamWindow) << app::designerObjectName(exam::Control::Quit) << QByteArray("app::ExamWindow") << QByteArray("終わりにする");
    QTest::newRow("graduation button") << name(designer::kGraduationWindow) << name(designer::kFinishButton) << QByteArray("app::GraduationWindow")
                                       << QByteArray("終了");
}

void WindowTexts::controlTexts()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, source);

    // The splash is never shown here: its first tick would hand over.
    ExamWindow exam;
    apptest::Owned<app::SplashWindow> splash(std::chrono::microseconds(0));
    apptest::Owned<app::BriefingWindow> briefing;
    apptest::Owned<app::GraduationWindow> graduation;
    QWidget *const windows[] = {splash.get(), briefing.get(), exam.window.data(), graduation.get()};
    QWidget *shown = nullptr;
    for (QWidget *candidate : windows)
        if (candidate->objectName() == window)
            shown = candidate;
    QVERIFY(shown);

    const QString text = expected(context.constData(), source.toStdString());
    if (english)
        QVERIFY2(text != QString::fromUtf8(source) && isEnglish(text), qPrintable(text));

    if (control.isEmpty()) {
        QCOMPARE(shown->windowTitle(), text);
        return;
    }
    QObject *found = shown->findChild<QObject *>(control);
    QVERIFY(found);
    if (auto *button = qobject_cast<QPushButton *>(found)) {
        QCOMPARE(button->text(), text);
        if (english)
            verifyButtonFits(button);
    } else if (auto *label = qobject_cast<QLabel *>(found)) {
        QCOMPARE(label->text(), text);
        if (english) {
            const QRect room = label->contentsRect();
            const QRect used = QFontMetrics(label->font()).boundingRect(room, int(label->alignment()), text);
            QVERIFY2(room.contains(used), qPrintable(QStringLiteral("%1 wide in %2").arg(used.width()).arg(room.width())));
        }
    } else if (auto *item = qobject_cast<QAction *>(found)) {
        QCOMPARE(item->text(), text); // its room on the bar: menuItemsFitTheBar()
    } else {
        QFAIL("a control without a text");
    }
}

void WindowTexts::menuItemsFitTheBar()
{
    ExamWindow exam;
    exam.showActive();
    QMenuBar *bar = exam.window->menuBar();
    for (const QString &name : {app::designerObjectName(exam::Control::StartOver),
                                app::designerObjectName(exam::Control::Retry),
                                app::designerObjectName(exam::Control::Quit), QStringLiteral("help")}) {
        QAction *item = exam.window->findChild<QAction *>(name);
        const QRect place = bar->actionGeometry(item);
        QVERIFY2(!place.isEmpty() && bar->rect().contains(place), qPrintable(name));
        // As shown: the mnemonic's & is not drawn.
        QVERIFY(QFontMetrics(bar->font()).size(Qt::TextShowMnemonic, item->text()).width() < place.width());
    }
}

void WindowTexts::altHOpensTheHelpMenu()
{
    // Its mnemonic is H in either language, and each item has one of its own.
    ExamWindow exam;
    exam.showActive();
    QAction *help = apptest::menuItem(exam.window, "help");
    // mnemonic() gives the Alt shortcut of the letter after the &: a text such as "&Help" yields
    // Alt+H, and a text without one yields an empty sequence.
    QCOMPARE(QKeySequence::mnemonic(help->text()), QKeySequence(Qt::ALT | Qt::Key_H));
    QList<QKeySequence> letters;
    for (QAction *item : help->menu()->actions()) {
        const QKeySequence letter = QKeySequence::mnemonic(item->text());
        // Two items with the same letter would make that key ambiguous. An entry with an empty
        // text, such as a separator, has no mnemonic and fails here too.
        QVERIFY2(!letter.isEmpty() && !letters.contains(letter), qPrintable(item->text()));
        letters << letter;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
    QTRY_VERIFY(help->menu()->isVisible());
    // An open popup takes the keyboard and mouse input, so it is closed before the window goes.
    help->menu()->close();
}

namespace {

// Records with every kind of row: a level's best, new and not, one
// graduation to watch and one whose recording is missing.
std::unique_ptr<app::RecordsWindow> recordsWindow()
{
    records::RecordBook book;
    book.levels[0] = {.bestClearUs = 11'870'000, .attempts = 9, .clears = 9, .failures = 0, .bestStamp = 5};
    book.levels[6] = {.bestClearUs = 619'940'000, .attempts = 4, .clears = 2, .failures = 2, .bestStamp = 2};
    book.graduations = {{"2027-01-03T17:05:00", 5'333'100'000, 12, "play-watched.txt", 5},
                        {"2026-12-28T21:40:00", 5'666'250'000, 5, "play-missing.txt", 2}};
    book.totals = {.examinationsStarted = 1234, .graduations = 2, .playedUs = 360'000'000'000};
    book.changeCount = 6;
    static QTemporaryDir recordings;
    QFile watched(recordings.filePath(QStringLiteral("play-watched.txt")));
    watched.open(QIODevice::WriteOnly);
    auto window = std::make_unique<app::RecordsWindow>();
    window->showBook(book, 3, recordings.path());
    return window;
}

} // namespace

void WindowTexts::comfortWindowsTextsFit_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("help") << "help";
    QTest::newRow("about") << "about";
    QTest::newRow("settings") << "settings";
    QTest::newRow("records") << "records";
    QTest::newRow("help menu") << "menu";
}

// The help, About, settings and records windows and the fourth menu: every
// text in the run's language, and whole in its control (a number or a date
// is in no language).
void WindowTexts::comfortWindowsTextsFit()
{
    QFETCH(QString, window);
    ExamWindow exam;
    std::unique_ptr<QWidget> owned;
    if (window == QLatin1String("help"))
        owned = std::make_unique<app::HelpWindow>(app::HelpWindow::Page::Help);
    else if (window == QLatin1String("about"))
        owned = std::make_unique<app::HelpWindow>(app::HelpWindow::Page::About);
    else if (window == QLatin1String("settings"))
        owned = std::make_unique<app::SettingsWindow>(app::GameSettings{});
    else if (window == QLatin1String("records"))
        owned = recordsWindow();
    QWidget *shown = owned ? owned.get() : apptest::menuItem(exam.window, "help")->menu();
    if (owned)
        shown->show();
    else
        static_cast<QMenu *>(shown)->popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(shown));

    QStringList texts;
    if (window != QLatin1String("menu"))
        texts << shown->windowTitle();
    for (QLabel *label : shown->findChildren<QLabel *>()) {
        texts << QTextDocumentFragment::fromHtml(label->text()).toPlainText();
        const int needs = label->wordWrap() ? label->heightForWidth(label->contentsRect().width())
                                            : label->sizeHint().height();
        QVERIFY2(needs <= label->height() && (label->wordWrap() || label->sizeHint().width() <= label->width()),
                 qPrintable(label->text().left(40)));
    }
    for (QAbstractButton *button : shown->findChildren<QAbstractButton *>()) {
        texts << button->text();
        QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(button->text()));
    }
    for (QAction *item : shown->actions())
        texts << item->text();
    if (auto *menu = qobject_cast<QMenu *>(shown))
        for (QAction *item : menu->actions())
            QVERIFY(QFontMetrics(menu->font()).horizontalAdvance(item->text()) < menu->actionGeometry(item).width());
    if (auto *choice = shown->findChild<QComboBox *>(QStringLiteral("language"))) {
        texts << choice->itemText(0); // the other two are each in its own language
        QVERIFY(choice->sizeHint().width() <= choice->width());
    }
    QVERIFY(!texts.isEmpty());
    for (const QString &text : std::as_const(texts)) {
        if (text.trimmed().isEmpty() || text == QLatin1String("English")
            || std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }))
            continue;
        const bool japanese = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3040; });
        QVERIFY2(english ? isEnglish(text) : japanese, qPrintable(text));
    }
}

void WindowTexts::briefing()
{
    apptest::Owned<app::BriefingWindow> window;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *text = window->findChild<QTextEdit *>(app::designerObjectName(exam::designer::kRulesText));
    QVERIFY(text);

    // The Japanese as broken by hand, each line its own; the English a
    // paragraph a line, for the box to wrap.
    QString lines;
    for (std::size_t i = 0; i < app::kBriefingLines.size(); ++i) {
        const QString shown = expected("briefing", app::kBriefingLines[i]);
        if (english)
            QVERIFY2(isEnglish(shown), qPrintable(shown));
        const bool paragraphEnds = std::find(app::kBriefingParagraphEnds.begin(), app::kBriefingParagraphEnds.end(), i)
                                   != app::kBriefingParagraphEnds.end();
        lines += shown + (english && !paragraphEnds ? QLatin1Char(' ') : QLatin1Char('\n'));
    }
    QCOMPARE(text->toPlainText(), lines);
    QCOMPARE(text->toPlainText().count(QLatin1Char('\n')),
             qsizetype(english ? app::kBriefingParagraphEnds.size() : app::kBriefingLines.size()));
    if (english) {
        // Set off the box's edges.
        QVERIFY2(text->document()->documentMargin() >= 3, qPrintable(QString::number(text->document()->documentMargin())));
        verifyNoScrolling(text, text->document());
        QVERIFY2(text->document()->size().height() <= text->viewport()->height(),
                 qPrintable(QStringLiteral("%1 rows high in %2")
                                .arg(text->document()->size().height())
                                .arg(text->viewport()->height())));
    }
}

namespace {

// The examiner's message panel shows `message`, and all of it.
void verifyMessagePanel(const ExamWindow &exam, exam::TextId message)
{
    auto *panel = exam.window->findChild<QPlainTextEdit *>(app::designerObjectName(exam::designer::kExaminerMessage));
    QVERIFY(panel);
    const QString text = expected(message);
    QCOMPARE(withoutJoiners(panel->toPlainText()), text);
    QVERIFY(panel->document()->documentMargin() >= 3); // set off the box's edges
    if (!english || text.isEmpty())
        return;
    QVERIFY2(isEnglish(text), qPrintable(text));
    verifyNoScrolling(panel, panel->document());
    const int margin = qCeil(panel->document()->documentMargin());
    const QRect room = panel->viewport()->rect().adjusted(margin, margin, -margin, -margin);
    const QRect used = QFontMetrics(panel->font()).boundingRect(room, Qt::TextWordWrap, text);
    QVERIFY2(used.height() <= room.height() && used.width() <= room.width(),
             qPrintable(QStringLiteral("%1: %2 x %3 in %4 x %5")
                            .arg(text)
                            .arg(used.width())
                            .arg(used.height())
                            .arg(room.width())
                            .arg(room.height())));
}

} // namespace

void WindowTexts::examinerLines_data()
{
    QTest::addColumn<exam::TextId>("message");
    QTest::newRow("first") << exam::TextId::WarmUp;
    QTest::newRow("retry") << exam::TextId::TryAgain;
    // The table starts at 0 and the levels at 1, so passing level 1 takes entry 0.
    for (int level = 1; level <= exam::kLevelCount; ++level)
        QTest::addRow("level %d passed", level) << exam::kAdvanceMessages.at(level - 1);
}

// Every line of the examiner in the panel, as the window shows a state.
void WindowTexts::examinerLines()
{
    QFETCH(exam::TextId, message);
    exam::ExamState state;
    // The message is put into the state directly, so every line can be shown without playing up to
    // it.
    state.examinerMessage = message;
    ExamWindow exam(state);
    exam.showActive();
    verifyMessagePanel(exam, message);
}

void WindowTexts::levelStarts_data()
{
    QTest::addColumn<int>("level");
    for (int level = 1; level <= exam::kLevelCount; ++level)
        QTest::addRow("level %d", level) << level;
}

// 確認 announces the level in a box and shows it in the level display.
void WindowTexts::levelStarts()
{
    QFETCH(int, level);
    exam::ExamState state;
    app::DebugStart{level, 0}.apply(state);
    ExamWindow exam(state);
    exam.showActive();
    exam.clickButton(exam::Control::Confirm);

    const exam::LevelEntry &entry = exam::kLevelTable.at(level - 1);
    QCOMPARE(withoutJoiners(exam.messages.shown.join(QLatin1Char('|'))), expected(entry.announcement));
    auto *display = exam.window->findChild<QLineEdit *>(app::designerObjectName(exam::designer::kLevelDisplay));
    QVERIFY(display);
    const QString text = expected(entry.levelDisplay);
    QCOMPARE(display->text(), text);
    if (!english)
        return;
    QVERIFY2(isEnglish(exam.messages.shown.value(0)), qPrintable(exam.messages.shown.value(0)));
    // One line; its height is the font's, the same in both languages.
    const QMargins margins = display->textMargins();
    const int sideMargin = 2; // QLineEdit's own, each side
    const int room = display->contentsRect().width() - margins.left() - margins.right() - 2 * sideMargin;
    const QFontMetrics metrics(display->font());
    const int used = std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).width());
    QVERIFY2(used <= room, qPrintable(QStringLiteral("%1: %2 wide in %3").arg(text).arg(used).arg(room)));
}

void WindowTexts::erases_data()
{
    // The same rows serve both tests, so a change to the levels there reaches this one too.
    levelStarts_data();
}

// A successful erase: its box, then the examiner's word for the next level.
void WindowTexts::erases()
{
    QFETCH(int, level);
    exam::ExamState state;
    app::DebugStart{level, 2512}.apply(state);
    ExamWindow exam(state);
    exam.showActive();
    exam.clickButton(exam::Control::Erase);

    QCOMPARE(exam.messages.shown, QStringList{expected(exam::TextId::EraseDone)});
    if (english)
        QVERIFY(isEnglish(exam.messages.shown.value(0)));
    if (level == exam::kLevelCount) {
        apptest::processUnloads();
        QVERIFY(!exam.window); // graduated: the congratulation went with the window
        return;
    }
    verifyMessagePanel(exam, exam::kAdvanceMessages.at(level - 1));
}

void WindowTexts::retry()
{
    exam::ExamState state;
    app::DebugStart{4, 0}.apply(state);
    state.retry.enabled = true; // as after a failure
    ExamWindow exam(state);
    exam.showActive();
    exam.chooseMenu(exam::Control::Retry);
    verifyMessagePanel(exam, exam::TextId::TryAgain);
}

void WindowTexts::messageBox()
{
    const std::unique_ptr<QMessageBox> box = app::makeMessageBox(nullptr, app::examText(exam::TextId::EraseDone));
    QCOMPARE(box->windowTitle(), expected("message box", "ポムル"));
    QCOMPARE(box->text(), expected(exam::TextId::EraseDone));
    auto *ok = qobject_cast<QPushButton *>(box->button(QMessageBox::Ok));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    if (english) {
        QVERIFY(isEnglish(box->windowTitle()));
        // show() returns at once, while exec() would wait in its own event loop for an answer that
        // nobody gives here.
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        verifyButtonFits(ok);
        // The object name that QMessageBox gives to the label holding its text.
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        // A label at least as wide as the whole text on one line does not have to wrap or cut it.
        QVERIFY(label->width() >= QFontMetrics(label->font()).horizontalAdvance(box->text()));
    }
}

void WindowTexts::numeralsKeepTheirCounters_data()
{
    QTest::addColumn<exam::TextId>("message");
    QTest::newRow("level 1 passed") << exam::TextId::Level1Passed; // 「ポムルが２つになるぞ。」
    QTest::newRow("level 5 passed") << exam::TextId::Level5Passed;
}

// In the examiner's panel a numeral stays on the line of the counter after it.
void WindowTexts::numeralsKeepTheirCounters()
{
    QFETCH(exam::TextId, message);
    exam::ExamState state;
    state.examinerMessage = message;
    ExamWindow exam(state);
    exam.showActive();
    auto *panel = exam.window->findChild<QPlainTextEdit *>(app::designerObjectName(exam::designer::kExaminerMessage));
    QVERIFY(panel);
    const QString shown = panel->toPlainText();
    // An English numeral and its word are parted by a space; nothing but a
    // word joiner stands between a Japanese numeral and its counter (つ here).
    for (qsizetype i = 0; i + 1 < shown.size(); ++i)
        QVERIFY2(!shown[i].isDigit() || shown[i + 1] != QChar(0x3064), qPrintable(shown));
    int pairs = 0;
    for (QTextBlock block = panel->document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (qsizetype i = 0; i + 2 < text.size(); ++i) {
            if (!text[i].isDigit() || text[i + 1] != QChar(0x2060))
                continue;
            ++pairs;
            QTextLayout *layout = block.layout();
            QVERIFY(layout && layout->lineCount() > 0);
            QCOMPARE(layout->lineForTextPosition(int(i)).lineNumber(),
                     layout->lineForTextPosition(int(i + 2)).lineNumber());
        }
    }
    QCOMPARE(pairs, english ? 0 : 1);
}

void WindowTexts::faces_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("pixelSize"); // the design's, in both languages
    QTest::addColumn<bool>("menu");     // the menus' face, not the fixed-pitch one
    QTest::newRow("briefing's rules") << "briefing" << app::designerObjectName(exam::designer::kRulesText) << 13
                                      << false;
    QTest::newRow("屈折") << "examination" << app::designerObjectName(exam::Control::Deflect) << 11 << false;
    QTest::newRow("消去") << "examination" << app::designerObjectName(exam::Control::Erase) << 11 << false;
    QTest::newRow("menu bar") << "examination" << QString() << 12 << true;
    QTest::newRow("help menu") << "examination" << QStringLiteral("helpMenu") << 12 << true;
}

// The design's fixed-pitch face for the Japanese; English in the
// proportional face of the same size, as Ready is. The menus: the design's
// proportional face for the Japanese, with its full-width "…"; English in a
// Latin face of the same size, where "…" sits on the line.
void WindowTexts::faces()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(int, pixelSize);
    QFETCH(bool, menu);
    apptest::Owned<app::BriefingWindow> briefing;
    exam::ExamState state;
    ExamWindow exam(state);
    QWidget *shown = nullptr;
    if (window == QLatin1String("briefing")) {
        briefing->show();
        QVERIFY(QTest::qWaitForWindowExposed(briefing.get()));
        shown = briefing->findChild<QWidget *>(control);
    } else {
        exam.showActive();
        shown = control.isEmpty() ? exam.window->menuBar() : exam.window->findChild<QWidget *>(control);
    }
    QVERIFY(shown);
    const QFont font = shown->font();
    QCOMPARE(font.pixelSize(), pixelSize);
    const qreal points = font.pixelSize() * 72.0 / 96;
    const QFontMetrics metrics(font);
    if (!menu) {
        const QFont designed = app::fonts::gothic(points);
        const QFont proportional = app::fonts::pGothic(points);
        QCOMPARE(font.family(), english ? proportional.family() : designed.family());
        // What the player sees: in a fixed-pitch face an i is as wide as a W.
        QCOMPARE(metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('W')), !english);
        return;
    }
    QCOMPARE(font, english ? app::fonts::menuFor(QStringLiteral("Records…")) : app::fonts::standard());
    // The face drawn is the one asked for, not a stand-in.
    QCOMPARE(QFontInfo(font).family(),
             english ? QStringLiteral("DejaVu Sans") : QFontInfo(app::fonts::pGothic(points)).family());
    QCOMPARE(metrics.horizontalAdvance(QLatin1Char('i')) < metrics.horizontalAdvance(QLatin1Char('W')), true);
    // What the player sees: English writes "…" on the line, its dots as low
    // as a full stop's; the Japanese face raises them, centred in a full width.
    const QRect ellipsis = metrics.tightBoundingRect(QStringLiteral("…"));
    const QRect stop = metrics.tightBoundingRect(QStringLiteral("."));
    QCOMPARE(ellipsis.top() == stop.top(), english);
    if (!english)
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("…")), font.pixelSize());
}

QTEST_MAIN(WindowTexts)
#include "tst_window_texts.moc"
