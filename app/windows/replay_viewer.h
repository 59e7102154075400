#pragma once
// A recorded play watched again beside the game in progress: a second
// examination window, titled as a replay, that plays the recording at its
// times, and the certificate when the recording graduates. Neither counts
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
    explicit ReplayViewer(QWidget *opener);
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

    MessageBoxPresenter boxes;
    QPointer<QWidget> opener;
    QPointer<ExamWindow> examWindow;
    QPointer<GraduationWindow> certificateWindow;
    bool over = false;
};

} // namespace app
