#pragma once
// The examination window. One examination session (exam::ExamSession)
// holds the rules, their timers and the holds on them; the window hands it
// the player's clicks and wakes it when a tick falls due, shows the state
// after every handler, and is the rules' door to the outside: message
// boxes, cues, effect steps, unloading. A handler that waits on a box or an
// effect step does not hold up the window: it goes on answering its events
// (a repaint, the close box, a focus change) meanwhile.

#include "app/windows/cue_sink.h"
#include "app/windows/effect_durations.h"
#include "app/windows/exam_painting.h"
#include "app/windows/play_by_ear.h"
#include "app/windows/play_keeping.h"
#include "app/windows/tick_source.h"
#include "exam/auto_pause.h"
#include "exam/exam_session.h"
#include "record/recording.h"
#include "record/replayer.h"

#include <QMainWindow>
#include <QTimer>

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

class Announcer;
class Canvas;
class GaugeMeter;
class CommandButton;
class MessagePresenter;
class PictureBox;

class ExamWindow : public QMainWindow, private exam::ExamHost, private record::ReplayTarget {
    Q_OBJECT
public:
    struct Services {
        CuePlayersOpener openCuePlayers;
        MessagePresenter &messages; // not owned; outlives the window
        EffectDurations effectDurations = EffectDurations::human();
        // The clock the timers run on; tests bring a virtual one.
        std::function<std::unique_ptr<TickSource>()> makeTicks = [] { return makeTickSource(); };
        // Whether the load handler opens the sound players (the player's
        // sound switch), and at what volume.
        bool sound = true;
        int volumePercent = 100;
        // A recorded play to play back (pomuru --replay): the window plays
        // it at its times and refuses the player's own clicks meanwhile.
        std::vector<record::RecordedEntry> replay{};
        // Who keeps the play (its recordings, the records, the state
        // dump, and the graduation told on): not owned, it outlives the
        // window; none when not given.
        PlayKeeping *keeping = nullptr;
        // Its speed to begin with (record::ReplayPace::kSpeeds).
        int replaySpeed = 1;
        // A recording watched beside the game in progress: the title says
        // so, and it has no Help menu (its windows are the game's).
        bool besideTheGame = false;
    };

    // Loading the window opens its sound players (its load handler).
    explicit ExamWindow(Services services, exam::ExamState initial = {});
    ~ExamWindow() override;

    const exam::ExamState &state() const { return session.state(); }
    const exam::TimerSchedule &timers() const { return session.timers(); }
    // A handler waits on a box or on an effect step.
    bool busy() const { return session.busy(); }
    const TickSource &tickSource() const { return *ticks; }

    // A tick of a running timer now, outside its schedule, as the
    // simulator's `tick` event gives one. Returns whether it was delivered.
    bool deliverTick(exam::TimerId id);

    // The player's pause: while a level is in play, every timer holds the
    // time it has left and no click reaches the rules. Outside play it does
    // nothing. Returns whether the window is paused now.
    bool pause();
    void resume();
    bool paused() const { return replay ? replay->held() : session.paused(); }
    // A recorded play is being played back.
    bool replayRunning() const { return replay.has_value(); }
    // Its pace (exam_window_replay.cpp): the speed, ×1 to ×16, one step
    // faster or slower (false: there is none, or no replay), and every
    // entry at once up to where the next level is armed.
    int replaySpeed() const { return replay ? replay->pace().speed() : 1; }
    bool replayFaster();
    bool replaySlower();
    void skipReplayToNextLevel();
    // Whether the window pauses by itself when it stops being the active
    // window during play (on unless the player turned it off).
    void setAutoPause(bool on) { autoPause.setOn(on); }

    // The sound switch: the players open the first time it is on; off,
    // they stay, silent, with no stream.
    void setSound(bool on);
    bool soundOn() const { return sound; }
    // The cues' volume from now on, in percent of their own level.
    void setVolume(int percent);
    // Playing by ear (play_by_ear.h): the balls' tones, the gauges'
    // chimes and the cues placed where they happen, with the sound on.
    void setPlayByEar(bool on);
    bool playByEarOn() const { return ear.on(); }

    // The close box, or anything else that closes the window: it unloads at
    // once. A handler that waits is run to its end first, with nothing more
    // shown (an open message box is closed).
    void requestClose();

signals:
    // A timer's handler has run; the window shows what it did once the
    // other ticks due with it have run too.
    void timerTicked(exam::TimerId id);
    // The fourth menu's items and their keys: the window that shows them
    // is not the examination's own.
    void helpAsked();
    void recordsAsked();
    void aboutAsked();
    void settingsAsked();
    void soundSwitchAsked();
    void pausedChanged(bool paused);
    // The replay's speed changed, or a skip began or ended.
    void replayPaceChanged();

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
    void nameForReaders();
    QString describePlay() const;

    // The window stopped being the player's: pause now, or when the
    // handler that runs (a box, an effect) has finished (exam/auto_pause.h).
    void playerLeft();
    void watchThePlayerLeave();
    bool playerAway() const;

    // Whether the session took it.
    bool click(exam::Control control);
    bool playClick(exam::Control control);
    bool playTick(exam::TimerId id);
    bool holdPlay();
    void releasePlay();
    void handlerEnded();
    void waitOver();
    void boxAnswered();

    void present(Redraw redraw);
    void showControls(const exam::ExamState *before, const exam::ExamState &now);
    void enableControl(exam::Control control, bool enabled);
    void showLevelDisplay(const exam::ExamState *before, const exam::ExamState &now);
    void wokeUp();
    void ticksDue();
    void armWakeUp();
    // The rules unloaded the window, or graduated: its keeping hears it,
    // and then it goes.
    void unloadNow(PlayEnd end = PlayEnd::Unloaded);
    // The session has returned from an event: the play's keeping looks.
    void eventDone();
    // Tells the sound players whether a level is in play where the player
    // hears it, when that changes.
    void followLevelHeard();
    bool levelHeardNow() const;
    // A timer ticked: a player by ear hears where its ball went.
    void earTicked(exam::TimerId id);

    // The replay (exam_window_replay.cpp): the replayer decides, the window
    // wakes it and shows what it played.
    void startReplay();
    void armReplay();
    bool stepReplayPace(bool (record::Replayer::*step)(std::int64_t)); // faster or slower
    void replayDue();
    // The game moved by itself (a box came up, a handler ended): the
    // replay looks at once whether it waits for the player now.
    void replayMoved();
    void holdReplay(bool hold);
    bool replayHeld() const { return replay && replay->held(); }
    std::chrono::microseconds stepLength(exam::Effect effect) const;

    // exam::ExamHost
    exam::WaitEnds showMessage(exam::TextId text) override;
    void playCue(exam::Cue cue) override;
    exam::WaitEnds effectStep(exam::Effect effect) override;
    void levelDisplayWritten() override;
    void graduate() override;
    void unload() override;

    // record::ReplayTarget
    void replayClick(exam::Control control) override { playClick(control); }
    void replayTick(exam::TimerId timer) override { playTick(timer); }
    void replayAnswer() override;
    void replayPause() override { holdPlay(); }
    void replayResume() override { releasePlay(); }
    void replayClose() override { requestClose(); }

    Services services;
    // The one wake-up: for the next tick, or for the end of an effect's
    // step while a handler shows one.
    std::unique_ptr<TickSource> ticks;
    exam::ExamSession session;
    exam::ExamState drawn; // what the window shows
    ExamPictures pictures;
    QPixmap gaugesStill; // the gauge panel's bars and labels, see paintGauges()
    CueSink cues;
    PlayByEar ear;
    StepClock stepClock;
    std::unique_ptr<platform::CloseWatch> closeWatcher;

    bool unloading = false;
    bool closing = false;        // the close box: what is left of the handler runs without waiting
    bool stepShowing = false;    // the wake-up is armed for the end of a step
    bool asking = false;         // inside the presenter's present()
    bool answeredAtOnce = false; // the box was answered before present() returned
    bool levelDisplayRewritten = false; // the rules wrote the level display since it was last shown
    // Ticks that changed the state after it was last drawn, due since when;
    // they are shown within a frame (15.625 ms) of that, kFrameHoldUs
    // leaving room for the wake-up's own lateness.
    std::optional<std::int64_t> unshownSince;
    static constexpr std::int64_t kFrameHoldUs = 15625 - 2000;

    exam::AutoPause autoPause;

    std::optional<record::Replayer> replay; // while a recorded play is played back
    QTimer replayTimer;
    QObject *soundOwner = nullptr;  // the sound players' parent, from the first time the sound is on
    bool sound = false;             // the sound switch
    std::optional<bool> toldLevelHeard; // what the sound players were told last

    Canvas *board = nullptr;
    PictureBox *playfield = nullptr;
    PictureBox *gaugePanel = nullptr;
    PictureBox *levelPanel = nullptr;
    PictureBox *examinerPanel = nullptr;
    CommandButton *deflectButton = nullptr; // 屈折
    CommandButton *eraseButton = nullptr;   // 消去
    CommandButton *confirmButton = nullptr; // 確認
    QLineEdit *levelDisplay = nullptr;
    QPlainTextEdit *examinerMessage = nullptr;
    QAction *startOverItem = nullptr; // はじめから
    QAction *retryItem = nullptr;     // つづきから
    QAction *quitItem = nullptr;      // 終わりにする
    QAction *helpMenu = nullptr; // the one thing added to the designed window
    GaugeMeter *pkMeter = nullptr;  // the gauges and the news, for a screen reader
    GaugeMeter *delMeter = nullptr;
    Announcer *announcer = nullptr;
};

} // namespace app
