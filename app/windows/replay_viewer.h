#pragma once
// A recorded play watched again beside the game in progress: a second
// examination window, beside the game's, titled as a replay with its speed,
// that plays the recording at the watcher's pace, and the certificate when
// the recording graduates. It pauses only when the player asks; its keys
// (app/windows/replay_keys.h) are on its status line. Neither counts
// as a window of the game (app/windows/window_registry.h): closing them
// never ends the game, and the game ending closes them. Its message boxes
// are its own, so the replay's answers never close a box of the game. When
// its last window goes, the keyboard goes back to the window it was opened
// from.

#include "app/windows/exam_window.h"
#include "app/windows/graduation_window.h"
#include "app/windows/message_presenter.h"

#include <QObject>
#include <QPointer>

namespace app {

class ReplayViewer : public QObject {
    Q_OBJECT
public:
    // The keyboard goes back to `opener` at the end; the viewer opens
    // beside `game` (none: where the examination window goes).
    explicit ReplayViewer(QWidget *opener, QWidget *game = nullptr);
    ~ReplayViewer() override;

    // The viewer's own boxes, for the services its window is loaded with.
    MessagePresenter &messages() { return boxes; }
    // Loads the examination window with `services` (its replay among them)
    // and shows it.
    void start(ExamWindow::Services services);

    // The recording graduated (its keeping says so): the certificate
    // follows the examination window.
    void showCertificate();

    ExamWindow *examination() const { return examWindow; }
    GraduationWindow *certificate() const { return certificateWindow; }

signals:
    // Its last window has gone.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void windowGone(QWidget *window);
    void showPace();
    void close();

    MessageBoxPresenter boxes;
    QPointer<QWidget> opener;
    QPointer<QWidget> game;
    QPointer<ExamWindow> examWindow;
    QPointer<GraduationWindow> certificateWindow;
    bool over = false;
};

} // namespace app
