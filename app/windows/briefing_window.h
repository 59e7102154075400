#pragma once
// The briefing window: the examiner and the rules. Its one button opens
// the examination and unloads the briefing.

#include "app/windows/picture_window.h"

class QTextEdit;

namespace app {

class CommandButton;

class BriefingWindow : public PictureWindow {
    Q_OBJECT
public:
    BriefingWindow();

    // The rules as the text box holds them.
    static QString briefingText();
    // Whether the rules are shown in English (translated), not the designed Japanese.
    static bool inEnglish();

signals:
    // Show the examination window now; the briefing unloads itself right after.
    void examinationRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void takeExamClicked();

    CommandButton *takeExamButton;
    QTextEdit *rulesText;
};

} // namespace app
