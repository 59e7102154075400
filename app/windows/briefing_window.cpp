#include "app/windows/briefing_window.h"

#include "app/platform/window_placement.h"
#include "app/widgets/command_button.h"
#include "app/widgets/game_fonts.h"
#include "app/widgets/game_look.h"
#include "app/widgets/twips.h"
#include "app/windows/game_keys.h"
#include "app/windows/object_names.h"
#include "app/windows/briefing_text.h"
#include "app/windows/window_registry.h"
#include "assets/picture_names.h"

#include <QCoreApplication>

#include <algorithm>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace app {

namespace {
// The examiner, stretched; its top lies above the client area and is cut off.
const QRect kExaminerPlace = twipsRect(1680, -120, 3270, 2670);
// Pixels between the English text and the box's edges.
constexpr int kEnglishMargin = 4;
}

bool BriefingWindow::inEnglish()
{
    const char *first = kBriefingLines.front().data();
    return QCoreApplication::translate("briefing", first) != QString::fromUtf8(first);
}

QString BriefingWindow::briefingText()
{
    const bool english = inEnglish();
    QString text;
    for (std::size_t i = 0; i < kBriefingLines.size(); ++i) {
        text += QCoreApplication::translate("briefing", kBriefingLines[i].data());
        const bool paragraphEnds =
            std::find(kBriefingParagraphEnds.begin(), kBriefingParagraphEnds.end(), i) != kBriefingParagraphEnds.end();
        text += english && !paragraphEnds ? QLatin1Char(' ') : QLatin1Char('\n');
    }
    return text;
}

BriefingWindow::BriefingWindow()
    : PictureWindow(designerObjectName(exam::designer::kBriefingWindow), designerObjectName(exam::designer::kBriefingCaption),
                    {pictures::kInstructorClosed, kExaminerPlace, Fit::Stretch})
{

    setAccessibleName(tr("試験の説明"));
    // Created back to front; the tab order is set below.
    rulesText = new QTextEdit(this);
    rulesText->setObjectName(designerObjectName(exam::designer::kRulesText));
    rulesText->setAccessibleName(tr("試験のきまり"));
    rulesText->viewport()->setAccessibleName(rulesText->accessibleName());
    rulesText->setGeometry(twipsRect(120, 2640, 6615, 2535));
    // The Japanese in its designed fixed-pitch face, to the lines broken for
    // it; English in the proportional face of the same size, wrapped by the box.
    rulesText->setFont(fonts::gothicFor(briefingText(), 9.75));
    rulesText->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    rulesText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rulesText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rulesText->setLineWrapMode(QTextEdit::WidgetWidth);
    rulesText->setAcceptRichText(false);
    // The Japanese lines fill the box to its edges; English keeps clear of them.
    rulesText->document()->setDocumentMargin(inEnglish() ? kEnglishMargin : 1);
    rulesText->setPlainText(briefingText());
    // Lines as tall as the font, so all twelve rows (the eighth line wraps
    // twice) fit the box as they were set.
    QTextCursor all(rulesText->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat rows;
    rows.setLineHeight(QFontInfo(rulesText->font()).pixelSize(), QTextBlockFormat::FixedHeight);
    all.mergeBlockFormat(rows);
    // Locked: the caret moves, the text stays as it is.
    rulesText->setReadOnly(true);
    rulesText->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    rulesText->setTabChangesFocus(true);
    QPalette textPalette = rulesText->palette();
    textPalette.setColor(QPalette::Base, look::blue());
    textPalette.setColor(QPalette::Text, QColor(255, 255, 255));
    rulesText->setPalette(textPalette);

    takeExamButton = new CommandButton(this, designerObjectName(exam::designer::kTakeExamButton), tr("試験を行う"),
                                        twipsRect(2040, 5280, 2655, 375));
    connect(takeExamButton, &QPushButton::clicked, this, &BriefingWindow::takeExamClicked);
    returnPresses(this, takeExamButton);

    setTabOrder(rulesText, takeExamButton);

    placeClientArea(this, twipsPoint(2490, 1890), twipsSize(6780, 5820));
    skipTaskbar(this);
}

void BriefingWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    rulesText->setFocus(Qt::OtherFocusReason);
    rulesText->moveCursor(QTextCursor::Start);
}

void BriefingWindow::takeExamClicked()
{
    emit examinationRequested();
    unloadWindow(this);
}

} // namespace app
