#pragma once
// The briefing window: the examiner and the rules. Its one button opens
// the examination and unloads the briefing.

#include <QPixmap>
#include <QWidget>

class QTextEdit;

namespace app {

class CommandButton;

class Form2 : public QWidget {
    Q_OBJECT
public:
    Form2();

    // The rules as the text box holds them.
    static QString briefingText();

signals:
    // Show the examination window now; the briefing unloads itself right after.
    void examinationRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Command1_Click();

    CommandButton *Command1;
    QTextEdit *Text1;
    QPixmap instructor;
};

} // namespace app
