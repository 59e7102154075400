#include "app/windows/form2.h"

#include "app/platform/window_placement.h"
#include "app/widgets/command_button.h"
#include "app/widgets/game_fonts.h"
#include "app/widgets/game_look.h"
#include "app/widgets/twips.h"
#include "app/windows/game_keys.h"
#include "app/windows/briefing_text.h"
#include "app/windows/window_registry.h"
#include "assets/picture_names.h"

#include <QCoreApplication>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace app {

namespace {
// The examiner, stretched; its top lies above the client area and is cut off.
const QRect kImage1 = twipsRect(1680, -120, 3270, 2670);
}

QString Form2::briefingText()
{
    QString text;
    for (std::string_view line : kBriefingLines)
        text += QCoreApplication::translate("briefing", line.data()) + QLatin1Char('\n');
    return text;
}

Form2::Form2()
    : PictureWindow(QStringLiteral("Form2"), QStringLiteral("Form2"),
                    {pictures::kInstructorClosed, kImage1, Fit::Stretch})
{

    // Created back to front; the tab order is set below.
    Text1 = new QTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(120, 2640, 6615, 2535));
    Text1->setFont(fonts::gothic(9.75));
    Text1->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setLineWrapMode(QTextEdit::WidgetWidth);
    Text1->setAcceptRichText(false);
    Text1->document()->setDocumentMargin(1);
    Text1->setPlainText(briefingText());
    // Lines as tall as the font, so all twelve rows (the eighth line wraps
    // twice) fit the box as they were set.
    QTextCursor all(Text1->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat rows;
    rows.setLineHeight(QFontInfo(Text1->font()).pixelSize(), QTextBlockFormat::FixedHeight);
    all.mergeBlockFormat(rows);
    // Locked: the caret moves, the text stays as it is.
    Text1->setReadOnly(true);
    Text1->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    Text1->setTabChangesFocus(true);
    QPalette textPalette = Text1->palette();
    textPalette.setColor(QPalette::Base, look::blue());
    textPalette.setColor(QPalette::Text, QColor(255, 255, 255));
    Text1->setPalette(textPalette);

    Command1 = new CommandButton(this, QStringLiteral("Command1"), tr("試験を行う"),
                                 twipsRect(2040, 5280, 2655, 375));
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
    // Return presses the one button wherever the focus is, and only once.
    new GameKeys(this, {{Qt::Key_Return, [this] {
                             Command1->click();
                             return true;
                         }}});

    setTabOrder(Text1, Command1);

    placeClientArea(this, twipsPoint(2490, 1890), twipsSize(6780, 5820));
    skipTaskbar(this);
}

void Form2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Text1->setFocus(Qt::OtherFocusReason);
    Text1->moveCursor(QTextCursor::Start);
}

void Form2::Command1_Click()
{
    emit examinationRequested();
    unloadWindow(this);
}

} // namespace app
