/*
 * Opens each main window on a signal from the one before it, and hands the examination its
 * services, settings and the keeper of its play. The main windows are only watched through
 * QPointers, while the dialogs beside them are owned here, made on first use and shown again
 * later. The setup is shared by them all: a change of settings replaces its copy, which later
 * openings read. The end is reported by the registry, not by the handlers.
 */
#include "app/app_flow.h"

#include "app/logging/log_categories.h"
#include "app/players_records.h"
#include "app/replay_file.h"
#include "app/setting_effects.h"
#include "app/windows/briefing_window.h"
#include "app/windows/exam_window.h"
#include "app/windows/graduation_window.h"
#include "app/windows/opener_focus.h"
#include "app/windows/splash_window.h"

namespace app {

AppFlow::AppFlow(Setup setup, QObject *parent) : QObject(parent), setup(std::move(setup))
{
    // From here on setup.messages is never null, so showExamination can dereference it unchecked.
    // The flow owns the presenter it makes itself; one passed in stays the caller's.
    if (!this->setup.messages) {
        ownMessages = std::make_unique<MessageBoxPresenter>();
        this->setup.messages = ownMessages.get();
    }
    connect(&registry, &WindowRegistry::lastWindowUnloaded, this, [this] {
        qCDebug(lcWindows) << "no window left";
        emit ended();
    });
}

AppFlow::~AppFlow()
{
    // The viewer goes first, as it was made with pointers to the records dialog and the
    // examination window. Left to the members' own destruction, all of these would outlive the
    // windows deleted below.
    replayViewer.reset();
    recordsDialog.reset();
    settingsDialog.reset();
    helpDialog.reset();
    aboutDialog.reset();
    // Windows still loaded when the flow goes (a test's end) go with it.
    for (QWidget *window : std::initializer_list<QWidget *>{splashWindow, briefingWindow, examWindow, graduationWindow})
        delete window;
}

void AppFlow::start()
{
    if (!setup.replay.empty()) {
        showExamination(); // a replay is of the examination alone
        return;
    }
    splashWindow = new SplashWindow(setup.effectDurations.startUpPause);
    registry.add(splashWindow);
    connect(splashWindow, &SplashWindow::startUpFinished, this, &AppFlow::showBriefing);
    splashWindow->show();
}

void AppFlow::closeAll()
{
    // Only asks the windows to close; ended() still comes by way of the registry. A pointer is
    // null for a window not yet made or already gone.
    qCDebug(lcWindows) << "the desktop asks the game to end";
    for (QWidget *window : std::initializer_list<QWidget *>{splashWindow, briefingWindow, examWindow, graduationWindow})
        if (window)
            window->close();
}

void AppFlow::showBriefing()
{
    briefingWindow = new BriefingWindow;
    registry.add(briefingWindow);
    connect(briefingWindow, &BriefingWindow::examinationRequested, this, &AppFlow::showExamination);
    briefingWindow->show();
    briefingWindow->activateWindow();
}

void AppFlow::showExamination()
{
    exam::ExamState initial;
    if (setup.prepareExamination)
        setup.prepareExamination(initial);
    ExamWindow::Services services{setup.openCuePlayers, *setup.messages, setup.effectDurations, setup.makeTicks};
    // The exchange moves the recording out without copying it and leaves setup.replay empty.
    services.replay = std::exchange(setup.replay, {});
    services.replaySpeed = setup.replaySpeed;
    // The keeper has to exist before the window, which receives it among its services.
    services.keeping = keepThePlay();
    // The factory borrows `initial` by reference and moves it out, so it must run within this
    // call, and once.
    examWindow = openWithSettings(std::move(services), setup.settings, [&initial](ExamWindow::Services loaded) {
        return new ExamWindow(std::move(loaded), std::move(initial));
    });
    registry.add(examWindow);
    connect(examWindow, &ExamWindow::settingsAsked, this, &AppFlow::showSettings);
    connect(examWindow, &ExamWindow::helpAsked, this, [this] { showHelp(false); });
    connect(examWindow, &ExamWindow::aboutAsked, this, [this] { showHelp(true); });
    connect(examWindow, &ExamWindow::recordsAsked, this, &AppFlow::showRecords);
    connect(examWindow, &ExamWindow::soundSwitchAsked, this, &AppFlow::switchSound);
    examWindow->show();
    examWindow->activateWindow();
}

PlayKeeper *AppFlow::keepThePlay()
{
    PlayKeeper::Options options;
    options.recordTo = setup.recordTo;
    options.dumpStateTo = setup.dumpStateTo;
    // Records and commit are set together or not at all. A debugging start, for example, has
    // records but playCounts false, so its keeper gets neither.
    if (setup.records && setup.playCounts) {
        options.records = setup.records;
        options.commit = commitBehindTheWindow(*setup.records);
    }
    playKeeper = new PlayKeeper(std::move(options), this);
    registry.holdOn(playKeeper);
    connect(playKeeper, &PlayKeeper::outcomeKept, this, &AppFlow::playKept);
    // Captures its own keeper rather than reading the member, so the hold released is the one
    // taken for this keeper. The keeper is the sender here, hence deleteLater() and not a plain
    // delete.
    connect(playKeeper, &PlayKeeper::settledDown, this, [this, keeper = playKeeper.data()] {
        registry.release(keeper); // the program may end with its window now
        keeper->deleteLater();
    });
    return playKeeper;
}

void AppFlow::playKept(const PlayOutcome &outcome)
{
    // Other outcomes open no window.
    if (std::holds_alternative<GraduationKept>(outcome))
        showGraduation(); // the records hold it now
}

void AppFlow::showGraduation()
{
    graduationWindow = new GraduationWindow;
    registry.add(graduationWindow);
    graduationWindow->show();
    graduationWindow->activateWindow();
}

QWidget *AppFlow::settingsWindow() const
{
    return settingsDialog.get();
}

QWidget *AppFlow::helpWindow() const
{
    return helpDialog.get();
}

QWidget *AppFlow::aboutWindow() const
{
    return aboutDialog.get();
}

void AppFlow::showSettings()
{
    if (!settingsDialog) {
        settingsDialog = std::make_unique<SettingsWindow>(setup.settings);
        new OpenerFocus(settingsDialog.get(), examWindow);
        connect(settingsDialog.get(), &SettingsWindow::changed, this, &AppFlow::takeSettings);
    }
    // Refilled at each opening, since the dialog is kept between them and must show the settings
    // now in force.
    settingsDialog->showSettings(setup.settings);
    settingsDialog->show();
    settingsDialog->raise();
    settingsDialog->activateWindow();
}

void AppFlow::showHelp(bool about)
{
    // A reference to the member itself, so that the dialog made below is stored in it. Help and
    // About are separate windows and can be open together.
    std::unique_ptr<HelpWindow> &dialog = about ? aboutDialog : helpDialog;
    if (!dialog) {
        dialog = std::make_unique<HelpWindow>(about ? HelpWindow::Page::About : HelpWindow::Page::Help);
        new OpenerFocus(dialog.get(), examWindow);
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void AppFlow::showRecords()
{
    if (!recordsDialog) {
        recordsDialog = std::make_unique<RecordsWindow>();
        new OpenerFocus(recordsDialog.get(), examWindow);
        connect(recordsDialog.get(), &RecordsWindow::watchAsked, this, &AppFlow::watch);
    }
    // Marked: what was set since the window was last opened, by this game
    // or another; opening it is seeing them.
    records::RecordBook book;
    std::int64_t seenBefore = 0;
    QString recordings;
    if (setup.records) {
        // The book as the last commit left it; seen here at once, written
        // behind the window.
        book = setup.records->book();
        // Read before Seen is applied to this copy; afterwards the book could no longer tell what
        // was new since the previous opening.
        seenBefore = book.seenStamp;
        records::apply(book, records::Seen{});
        setup.records->submit(records::Seen{}, reportOnGuiThread(*setup.records));
        recordings = QString::fromStdString(setup.records->recordingsDirectory().string());
    }
    // Without records this shows an empty book, a stamp of 0 and no directory.
    recordsDialog->showBook(book, seenBefore, recordings);
    recordsDialog->show();
    recordsDialog->raise();
    recordsDialog->activateWindow();
}

void AppFlow::watch(const QString &recording)
{
    QString refusal;
    // Read before anything is touched: when it is refused, a recording already being watched plays
    // on and the game is not paused.
    std::optional<std::vector<record::RecordedEntry>> entries = readReplay(recording, refusal);
    if (!entries) {
        qCWarning(lcWindows).noquote() << tr("記録を再生できません：%1").arg(refusal);
        recordsDialog->recordingRefused(recording);
        return;
    }
    replayViewer.reset(); // one recording watched at a time
    // The game waits as it was, whether or not it pauses by itself.
    if (examWindow)
        examWindow->pause();
    // Stored in the member before openWithSettings runs, because the factory below reaches the
    // viewer through it.
    replayViewer = std::make_unique<ReplayViewer>(recordsDialog.get(), examWindow);
    // A replay keeps nothing; its graduation brings its certificate.
    auto *keeper = new PlayKeeper({}, replayViewer.get());
    // The viewer is the connection's context, so the captured pointer is not used after the viewer
    // is gone.
    connect(keeper, &PlayKeeper::outcomeKept, replayViewer.get(), [viewer = replayViewer.get()](const PlayOutcome &outcome) {
        if (std::holds_alternative<GraduationKept>(outcome))
            viewer->showCertificate();
    });
    // Messages go to the viewer's own presenter, not the game's, and the command line's replay
    // speed is not passed on.
    ExamWindow::Services services{setup.openCuePlayers, replayViewer->messages(), setup.effectDurations,
                                  setup.makeTicks};
    services.replay = std::move(*entries);
    services.keeping = keeper;
    openWithSettings(std::move(services), setup.settings, [this](ExamWindow::Services loaded) {
        replayViewer->start(std::move(loaded));
        return replayViewer->examination();
    });
    // release() empties the member at once, so viewer() returns null and a new watch() cannot
    // delete this one a second time. The viewer is still emitting, so its deletion waits for the
    // event loop.
    connect(replayViewer.get(), &ReplayViewer::closed, this, [this] {
        // Its windows are unloading; it goes once they have.
        replayViewer.release()->deleteLater();
    });
}

void AppFlow::switchSound()
{
    GameSettings next = setup.settings;
    next.sound = !next.sound;
    // Takes the same path as a change made in the dialog, so the switch is saved and followed too.
    // The dialog did not make this change and is told separately, even while hidden.
    takeSettings(next);
    if (settingsDialog)
        settingsDialog->showSettings(next);
}

void AppFlow::takeSettings(const GameSettings &settings)
{
    // The old settings are kept for followSettings, which is given both. The setup is updated
    // first, so whatever runs below already finds the new values in settings().
    const GameSettings before = std::exchange(setup.settings, settings);
    if (setup.settingsFile)
        setup.settingsFile->saveLater(settings); // off the window's thread
    // With no examination window yet, nothing is lost: showExamination opens it with
    // setup.settings.
    if (examWindow)
        followSettings(*examWindow, before, settings);
    if (setup.settingsChanged)
        setup.settingsChanged(settings);
}

} // namespace app
