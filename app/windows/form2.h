#pragma once
// The briefing window: the examiner and the rules. Its one button opens
// the examination and unloads the briefing.

#include "app/windows/picture_window.h"

class QTextEdit;

namespace app {

class CommandButton;

class Form2 : public PictureWindow {
    Q_OBJECT
public:
    Form2();

    // The rules as the text box holds them.
    static QString briefingText();

signals:
    // Show the examination window now; the briefing unloads itself right after.
    void examinationRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Command1_Click();

    CommandButton *Command1;
    QTextEdit *Text1;
};

} // namespace app
