#pragma once
// The sequence of the game's windows: splash, briefing, examination,
// graduation. Each handler shows the next window before it unloads its own;
// the program ends when no window is loaded any more. Each examination's
// play is kept by a PlayKeeper the flow makes beside its window
// (app/play_keeper.h); a graduation's certificate comes when that keeping
// tells the graduation, once the records hold it.

#include "app/play_keeper.h"
#include "app/settings/game_settings.h"
#include "app/windows/briefing_window.h"
#include "app/windows/cue_sink.h"
#include "app/windows/effect_durations.h"
#include "app/windows/exam_window.h"
#include "app/windows/graduation_window.h"
#include "app/windows/help_window.h"
#include "app/windows/message_presenter.h"
#include "app/windows/records_window.h"
#include "app/windows/replay_viewer.h"
#include "app/windows/settings_window.h"
#include "app/windows/splash_window.h"
#include "app/windows/window_registry.h"
#include "record/recording.h"
#include "records/commit_queue.h"

#include "exam/exam_state.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace app {

class AppFlow : public QObject {
    Q_OBJECT
public:
    struct Setup {
        EffectDurations effectDurations = EffectDurations::human();
        CuePlayersOpener openCuePlayers = silentCuePlayers();
        MessagePresenter *messages = nullptr; // the game's message boxes when not given
        // Prepares the state the examination window is loaded with; the
        // design state when not given (a debugging aid and for tests).
        std::function<void(exam::ExamState &)> prepareExamination;
        // The examination's clock; tests bring a virtual one.
        std::function<std::unique_ptr<TickSource>()> makeTicks = [] { return makeTickSource(); };
        // What the player chose last time, and where it is kept; with no
        // file, changes hold for this run only.
        GameSettings settings;
        SettingsFile *settingsFile = nullptr;
        // Told each change of the settings, after it is kept.
        std::function<void(const GameSettings &)> settingsChanged;
        // pomuru --record FILE: where the examination is recorded.
        QString recordTo;
        // pomuru --replay FILE: a recorded examination to play back; the game
        // starts with the examination window then.
        std::vector<record::RecordedEntry> replay;
        int replaySpeed = 1; // pomuru --replay FILE --speed N
        // POMURU_DUMP_STATE: where the examination's last state is written.
        QString dumpStateTo;
        // The player's records (main.cpp opens them), committed off this
        // thread and shown by the records window; none: the window shows none.
        records::CommitQueue *records = nullptr;
        // The examination is recorded into the records and counts for them:
        // a play, not a replay nor a debugging start.
        bool playCounts = false;
    };

    explicit AppFlow(Setup setup, QObject *parent = nullptr);
    ~AppFlow() override;

    // Loads and shows the splash window.
    void start();

    const WindowRegistry &windows() const { return registry; }
    SplashWindow *splash() const { return splashWindow; }
    BriefingWindow *briefing() const { return briefingWindow; }
    ExamWindow *examination() const { return examWindow; }
    GraduationWindow *graduation() const { return graduationWindow; }
    const GameSettings &settings() const { return setup.settings; }
    QWidget *settingsWindow() const;
    QWidget *helpWindow() const;
    QWidget *aboutWindow() const;
    RecordsWindow *recordsWindow() const { return recordsDialog.get(); }
    // The recording watched again from the records window, while it is.
    ReplayViewer *viewer() const { return replayViewer.get(); }

signals:
    // The last window has been unloaded: the program is over.
    void ended();

private:
    void showBriefing();
    void showExamination();
    // Makes the keeping of the game's examination, the flow's until it
    // settles: the program does not end before (its changes committed, its
    // graduation told).
    PlayKeeper *keepThePlay();
    void playKept(const PlayOutcome &outcome);
    void showGraduation();
    void showSettings();
    void showHelp(bool about);
    void showRecords();
    void watch(const QString &recording);
    void switchSound();
    void takeSettings(const GameSettings &settings);

    Setup setup;
    std::unique_ptr<MessageBoxPresenter> ownMessages;
    WindowRegistry registry;
    QPointer<SplashWindow> splashWindow;
    QPointer<BriefingWindow> briefingWindow;
    QPointer<ExamWindow> examWindow;
    QPointer<GraduationWindow> graduationWindow;
    QPointer<PlayKeeper> playKeeper; // the examination's, a child until it settles
    // The comforts' windows, made when first asked for and closed with the game.
    std::unique_ptr<SettingsWindow> settingsDialog;
    std::unique_ptr<HelpWindow> helpDialog;
    std::unique_ptr<HelpWindow> aboutDialog;
    std::unique_ptr<RecordsWindow> recordsDialog;
    std::unique_ptr<ReplayViewer> replayViewer;
};

} // namespace app
