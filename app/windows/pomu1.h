#pragma once
// The examination window. The game's rules (exam::Examination) hold its
// state; the window delivers clicks and ticks to them, shows the state after
// every handler, runs one timer per timer of the state, and is the rules'
// door to the outside: message boxes, cues, effect steps, unloading.

#include "app/windows/cue_sink.h"
#include "app/windows/exam_painting.h"
#include "app/windows/pacing.h"
#include "app/windows/tick_source.h"
#include "exam/examination.h"
#include "exam/timer_schedule.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLineEdit;
class QPlainTextEdit;

namespace app {

namespace platform {
class CloseWatch;
}

class Canvas;
class CommandButton;
class MessagePresenter;
class PictureBox;

class Pomu1 : public QMainWindow, private exam::ExamHost {
    Q_OBJECT
public:
    struct Services {
        CuePlayersOpener openCuePlayers;
        MessagePresenter &messages; // not owned; outlives the window
        Pacing pacing = Pacing::human();
        // The clock the timers run on; tests bring a virtual one.
        std::function<std::unique_ptr<TickSource>()> makeTicks = [] { return makeTickSource(); };
        // Whether the load handler opens the sound players (the player's
        // sound switch).
        bool sound = true;
    };

    // Loading the window opens its sound players (its load handler).
    explicit Pomu1(Services services, exam::ExamState initial = {});
    ~Pomu1() override;

    const exam::ExamState &state() const { return examination.state(); }
    const exam::TimerSchedule &timers() const { return schedule; }
    const TickSource &tickSource() const { return *ticks; }

    // A tick of a running timer now, outside its schedule, as the
    // simulator's `tick` event gives one. Returns whether it was delivered.
    bool deliverTick(exam::TimerId id);

    // The player's pause: while a level is in play, every timer holds the
    // time it has left and no click reaches the rules. Outside play it does
    // nothing. Returns whether the window is paused now.
    bool pause();
    void resume();
    bool paused() const { return isPaused; }
    // Whether the window pauses by itself when it stops being the active
    // window during play (on unless the player turned it off).
    void setAutoPause(bool on) { autoPause = on; }

    // Opens or ends the sound players; with the sound off none runs.
    void setSound(bool on);
    bool soundOn() const { return static_cast<bool>(cues); }

    // The close box, or anything else that closes the window: it unloads at
    // once, or as soon as the handler that is running has finished (an open
    // message box is closed first).
    void requestClose();

signals:
    // Passing the last level: the graduation window is to be shown now,
    // before this window unloads itself.
    void graduationReached();
    // A timer's handler has run; the window shows what it did once the
    // other ticks due with it have run too.
    void timerTicked(exam::TimerId id);
    // The fourth menu's items and their keys: the window that shows them
    // is not the examination's own.
    void helpAsked();
    void aboutAsked();
    void settingsAsked();
    void soundSwitchAsked();
    void pausedChanged(bool paused);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Redraw { Later, Now };

    void buildMenus();
    void buildBoard();
    void buildKeys();
    void buildHelpMenu();

    // The window stopped being the player's: pause now, or when the
    // handler that runs (a box, an effect) has finished.
    void playerLeft();
    void watchThePlayerLeave();
    bool playerAway() const;

    void click(exam::Control control);
    void tick(exam::TimerId id);
    template <typename Handler> void runHandler(Handler handler);

    void present(Redraw redraw);
    void showControls(const exam::ExamState *before, const exam::ExamState &now);
    void showLevelDisplay(const exam::ExamState *before, const exam::ExamState &now, bool levelArmed);
    void ticksDue();
    void followTimers();
    void armWakeUp();
    void unloadNow();
    std::chrono::microseconds stepLength(exam::Effect effect) const;

    // exam::ExamHost
    void showMessage(std::string_view text) override;
    void playCue(exam::Cue cue) override;
    void effectStep(exam::Effect effect) override;
    void graduate() override;
    void unload() override;

    Services services;
    exam::Examination examination;
    exam::ExamState drawn; // what the window shows
    ExamPictures pictures;
    QPixmap gaugesStill; // the gauge panel's bars and labels, see paintGauges()
    CueSink cues;
    StepClock stepClock;
    std::unique_ptr<platform::CloseWatch> closeWatcher;

    // Where the window is in its life: waiting for the next event, running
    // a handler (and asked to close meanwhile), or unloading.
    enum class Life { Waiting, InHandler, CloseAfterHandler, Unloading };
    Life life = Life::Waiting;
    bool wakingUp = false;
    // Ticks that changed the state after it was last drawn, due since when;
    // they are shown within a frame (15.625 ms) of that, kFrameHoldUs
    // leaving room for the wake-up's own lateness.
    std::optional<std::int64_t> unshownSince;
    static constexpr std::int64_t kFrameHoldUs = 15625 - 2000;

    exam::TimerSchedule schedule;
    std::unique_ptr<TickSource> ticks;

    bool isPaused = false;
    bool autoPause = true;
    bool pauseAfterHandler = false; // the player left while a handler ran
    bool playerHadIt = false;       // the window has been active
    QObject *soundOwner = nullptr;  // the sound players' parent while the sound is on

    Canvas *board = nullptr;
    PictureBox *Picture1 = nullptr; // playfield
    PictureBox *Picture2 = nullptr; // gauges
    PictureBox *Picture3 = nullptr; // level display
    PictureBox *Picture4 = nullptr; // examiner
    CommandButton *Command1 = nullptr; // 屈折
    CommandButton *Command2 = nullptr; // 消去
    CommandButton *Command3 = nullptr; // 確認
    QLineEdit *Text1 = nullptr;
    QPlainTextEdit *Text2 = nullptr;
    QAction *hajime = nullptr;
    QAction *tuduki = nullptr;
    QAction *owari = nullptr;
    QAction *helpMenu = nullptr; // the one thing added to the designed window
};

} // namespace app
