// The examination window: its frame, its controls at their design places
// and its timers. How it plays is in exam_window_play.cpp.

#include "app/windows/exam_window.h"

#include "app/windows/accessibility.h"
#include "app/windows/announcer.h"
#include "app/windows/pause_cover.h"
#include "app/platform/desktop.h"
#include "app/platform/window_placement.h"
#include "app/settings/game_language.h"
#include "app/widgets/command_button.h"
#include "app/widgets/game_fonts.h"
#include "app/widgets/game_look.h"
#include "app/widgets/image_box.h"
#include "app/widgets/picture_box.h"
#include "app/widgets/twips.h"
#include "app/windows/object_names.h"
#include "exam/gauges.h"

#include <QCloseEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>

namespace app {

namespace {

constexpr Qt::WindowFlags kDialogFrame = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

const QColor kGrey = look::grey();
const QColor kCyan(0, 255, 255);
const QColor kBlue = look::blue();

void setColours(QWidget *widget, const QColor &base, const QColor &text)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    widget->setPalette(palette);
}

} // namespace

ExamWindow::ExamWindow(Services services, exam::ExamState initial)
    : QMainWindow(nullptr, kDialogFrame),
      services(std::move(services)),
      ticks(this->services.makeTicks()),
      session(static_cast<exam::ExamHost &>(*this), *ticks, std::move(initial)),
      drawn(session.state()),
      pictures(ExamPictures::load())
{
    setObjectName(designerObjectName(exam::designer::kExamWindow));
    setWindowTitle(this->services.besideTheGame ? tr("ポムル（再生）") : tr("ポムル"));
    // A screen reader names the window by what it is.
    setAccessibleName(this->services.besideTheGame ? tr("ポムル 試験の再生") : tr("ポムル 試験"));
    setWindowIcon(QIcon(pictures.player));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kGrey);
    setPalette(palette);

    buildMenus();
    buildBoard();
    connect(ticks.get(), &TickSource::woke, this, &ExamWindow::wokeUp);

    buildHelpMenu();
    buildKeys();
    watchThePlayerLeave();

    // The load handler: open the sound players, unless the player has
    // switched the sound off.
    setSound(this->services.sound);
    connect(this, &ExamWindow::pausedChanged, this, &ExamWindow::followLevelHeard);

    showControls(nullptr, session.state());
    // The game's clock, for a recording and a replay, starts with the window.
    if (this->services.keeping)
        session.setLog(&this->services.keeping->begin(session, *ticks));
    if (!this->services.replay.empty())
        startReplay();
    armWakeUp();

    // The area under the menu bar is the window's client area of the game's
    // layout; it is fixed, and so is the window.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    const int menuHeight = height() - board->height();
    const QPoint clientArea = twipsPoint(1920, 1515);
    placeClientArea(this, clientArea - QPoint(0, menuHeight), size());
    // It keeps its taskbar entry: a desktop may minimise a framed window
    // whatever its buttons, and the player finds it there again.
    closeWatcher = platform::desktop().watchBlockedClose(this, [this] { requestClose(); });
}

ExamWindow::~ExamWindow()
{
    if (services.keeping)
        services.keeping->sessionGone();
}

void ExamWindow::buildMenus()
{
    // Three items on the bar itself, no submenus, no shortcut keys.
    const auto item = [this](const QString &caption, exam::Control control) {
        QAction *action = menuBar()->addAction(caption);
        action->setObjectName(designerObjectName(control));
        connect(action, &QAction::triggered, this, [this, control] { click(control); });
        return action;
    };
    // Disabled items in grey that still reads on the grey bar.
    QPalette palette = menuBar()->palette();
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    menuBar()->setPalette(palette);
    startOverItem = item(tr("はじめから"), exam::Control::StartOver);
    retryItem = item(tr("つづきから"), exam::Control::Retry);
    quitItem = item(tr("終わりにする"), exam::Control::Quit);
    menuBar()->setFont(fonts::menuFor(quitItem->text()));
}

void ExamWindow::buildBoard()
{
    board = new Canvas(this, kGrey);
    board->setObjectName(QStringLiteral("board"));
    board->setFixedSize(twipsSize(7530, 5475));
    setCentralWidget(board);
    const QRect image2 = twipsRect(4800, 0, 2805, 1080); // the title; its right strip is cut off
    board->setPainter([this, image2](QPainter &painter) {
        drawImageBox(painter, pictures.title, image2, Fit::Stretch);
    });

    // Windowed controls, created back to front so that each lies over the
    // ones before it: 消去 covers the lowest pixel row of 屈折.
    using Border = PictureBox::Border;
    playfield = new PictureBox(board, designerObjectName(exam::designer::kPlayfield), twipsRect(0, 0, 4695, 4455),
                               Border::SunkenSingle, kCyan);
    playfield->inside()->setPainter([this](QPainter &painter) {
        if (!session.paused() && !replayHeld()) {
            paintPlayfield(painter, drawn, pictures);
            return;
        }
        paintPlayfield(painter, pausedView(drawn), pictures);
        paintPauseCover(painter, playfield->inside()->rect(), tr("一時停止中　P で再開"));
    });
    playfield->inside()->installEventFilter(this); // a click on the paused playfield goes on

    deflectButton = new CommandButton(board, designerObjectName(exam::Control::Deflect), tr("屈折"),
                                      twipsRect(0, 4680, 1335, 375));
    deflectButton->setFont(fonts::gothicFor(deflectButton->text(), 8.25));

    gaugePanel = new PictureBox(board, designerObjectName(exam::designer::kGaugePanel),
                                twipsRect(1440, 4680, 3375, 735), Border::SunkenSingle, Qt::black);
    gaugePanel->inside()->setPainter([this](QPainter &painter) { paintGauges(painter, drawn, gaugesStill); });

    eraseButton = new CommandButton(board, designerObjectName(exam::Control::Erase), tr("消去"),
                                    twipsRect(0, 5040, 1335, 375));
    eraseButton->setFont(fonts::gothicFor(eraseButton->text(), 8.25));

    levelPanel = new PictureBox(board, designerObjectName(exam::designer::kLevelPanel),
                                twipsRect(5280, 1080, 2055, 1455), Border::None, kGrey);
    const QRect image7 = twipsRect(-120, 0, 1935, 750); // the heading "Level", stretched
    levelPanel->inside()->setPainter([this, image7](QPainter &painter) {
        drawImageBox(painter, pictures.levelHeading, image7, Fit::Stretch);
    });
    levelDisplay = new QLineEdit(levelPanel->inside());
    levelDisplay->setObjectName(designerObjectName(exam::designer::kLevelDisplay));
    levelDisplay->setGeometry(twipsRect(240, 600, 1815, 720));
    levelDisplay->setFrame(false);
    levelDisplay->setFont(fonts::gothic(36, true, true));
    // Six pixels off the top: the level name sits three lower, clear of the
    // heading picture's bottom row that the display overlaps.
    levelDisplay->setTextMargins(0, 6, 0, 0);
    setColours(levelDisplay, kGrey, kBlue); // the player may type into it; nothing reads it

    examinerPanel = new PictureBox(board, designerObjectName(exam::designer::kExaminerPanel),
                                   twipsRect(4920, 2640, 2535, 2655), Border::SunkenSingle,
                                   palette().color(QPalette::Button));
    examinerPanel->inside()->setPainter([this](QPainter &painter) { paintExaminer(painter, drawn, pictures); });
    examinerMessage = new QPlainTextEdit(examinerPanel->inside());
    examinerMessage->setObjectName(designerObjectName(exam::designer::kExaminerMessage));
    examinerMessage->setGeometry(twipsRect(120, 1320, 2175, 855));
    examinerMessage->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    examinerMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    examinerMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    examinerMessage->document()->setDocumentMargin(3); // the text a little in from the frame
    examinerMessage->setReadOnly(true); // locked
    examinerMessage->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    examinerMessage->setTabChangesFocus(true);
    setColours(examinerMessage, kBlue, Qt::white);
    confirmButton = new CommandButton(examinerPanel->inside(), designerObjectName(exam::Control::Confirm),
                                      tr("確認"), twipsRect(720, 2280, 1095, 255));

    connect(deflectButton, &QPushButton::clicked, this, [this] { click(exam::Control::Deflect); });
    connect(eraseButton, &QPushButton::clicked, this, [this] { click(exam::Control::Erase); });
    connect(confirmButton, &QPushButton::clicked, this, [this] { click(exam::Control::Confirm); });

    nameForReaders();

    // Tab order: the playfield first; labels and the sound players take no focus.
    const std::array<QWidget *, 9> tabOrder{playfield,    deflectButton, gaugePanel,      eraseButton,  levelPanel,
                                            levelDisplay, examinerPanel, examinerMessage, confirmButton};
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

// What a screen reader says of each part of the board: the panels by their
// role, the playfield with what is in play when asked, the gauges as
// progress indicators over their painted bars, each button with its key.
void ExamWindow::nameForReaders()
{
    nameDialogParts(this); // the menu bar
    board->setAccessibleName(accessibleName());
    setAccessibleRole(board, QAccessible::Grouping);
    const auto panel = [](PictureBox *box, QAccessible::Role role, const QString &name,
                          const std::function<QString()> &describe = {}) {
        setAccessibleRole(box, role, describe);
        box->setAccessibleName(name);
        setAccessibleRole(box->inside(), role, describe);
        box->inside()->setAccessibleName(name);
    };
    panel(playfield, QAccessible::Canvas, tr("試験場"), [this] { return describePlay(); });
    panel(gaugePanel, QAccessible::Grouping, tr("パワーゲージ"));
    panel(levelPanel, QAccessible::Grouping, tr("レベルの欄"));
    panel(examinerPanel, QAccessible::Grouping, tr("試験官"));
    levelDisplay->setAccessibleName(tr("レベル"));
    examinerMessage->setAccessibleName(tr("試験官の言葉"));
    examinerMessage->viewport()->setAccessibleName(examinerMessage->accessibleName());

    pkMeter = new GaugeMeter(gaugePanel->inside(), twipsRect(720, 0, 2535, 255), tr("P.K. ゲージ"), exam::kPkFull,
                             exam::kPkFull);
    delMeter = new GaugeMeter(gaugePanel->inside(), twipsRect(720, 360, 2527, 255), tr("DEL ゲージ"),
                              exam::kDelGrowsBelow + exam::kDelStep - 2, exam::kDelErasesAbove + 1);
    announcer = new Announcer(board);

    // The game's keys (buildKeys) act before any shortcut could; these only
    // tell a reader which key is the button's.
    deflectButton->setShortcut(QKeySequence(Qt::Key_D));
    eraseButton->setShortcut(QKeySequence(Qt::Key_E));
    confirmButton->setShortcut(QKeySequence(Qt::Key_Return));
    setAccessibleDescription(tr("キー: D 屈折、E 消去、Enter 確認、Ctrl+N はじめから、Ctrl+R つづきから、"
                                "Ctrl+Q 終わりにする、P 一時停止、F1 遊び方"));
}

// The playfield as a screen reader tells it when asked: the level, the
// balls, the ceiling, the bug, a failure, the pause.
QString ExamWindow::describePlay() const
{
    const exam::ExamState &s = session.state();
    QStringList parts;
    parts << (s.level == 0 ? tr("試験はまだ始まっていません") : tr("レベル%1").arg(s.level));
    const int balls = int(s.ball1.visible) + int(s.ball2.visible);
    parts << tr("ボール%1個").arg(balls);
    if (s.ceiling.visible)
        parts << tr("天井が下りています");
    if (s.bug.visible)
        parts << tr("毒蟲がいます");
    if (s.failureBanner.visible)
        parts << tr("GAME OVER");
    if (paused())
        parts << tr("一時停止中");
    return parts.join(tr("、"));
}

void ExamWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    playfield->setFocus(Qt::OtherFocusReason);
    followLevelHeard();
}

void ExamWindow::closeEvent(QCloseEvent *event)
{
    event->ignore(); // the window unloads itself, see requestClose()
    requestClose();
}

} // namespace app
