#pragma once
// The splash window: the title picture and the credit line on grey. The
// first tick of its timer holds the splash for the start-up pause, then
// hands over to the briefing window and unloads the splash.

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <chrono>

class QLabel;

namespace app {

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(std::chrono::microseconds startUpPause);

    // The credit line; it names the game, not a person.
    static QString creditLine();

signals:
    // Show the briefing window now; the splash unloads itself right after.
    void startUpFinished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Timer1_Timer();

    std::chrono::microseconds startUpPause;
    QTimer Timer1;
    QLabel *Label1;
    QPixmap title;
};

} // namespace app
