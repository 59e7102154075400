#include "app/app_flow.h"
#include "app/app_setup.h"
#include "app/command_line.h"
#include "app/debug_start.h"
#include "app/first_paint_exit.h"
#include "app/players_records.h"
#include "app/platform/display_check.h"
#include "app/platform/end_signals.h"
#include "app/platform/platform_choice.h"
#include "app/platform/platform_notices.h"
#include "app/platform/repaint_transfer.h"
#include "app/settings/game_language.h"
#include "app/settings/game_settings.h"
#include "app/sound_notices.h"
#include "sound/cue_players.h"

#include <QApplication>

#include <cstdio>

#include <memory>

int main(int argc, char **argv)
{
    app::installPlatformNoticeFilter();
    // Before QApplication, which cannot start without a display: the help,
    // the version and the mistakes need none.
    // Their texts are in the desktop's language: the player's choice is in
    // the settings, read once there is an application.
    const std::unique_ptr<QTranslator> english = app::gameTranslation(app::desktopLanguage());
    app::CommandLine commandLine = app::readCommandLine(app::argumentList(argc, argv), english.get());
    switch (commandLine.action) {
    case app::CommandLine::Action::Answer:
        std::fputs(qPrintable(commandLine.text), stdout);
        return 0;
    case app::CommandLine::Action::Refuse:
        std::fputs(qPrintable(commandLine.text), stderr);
        return 2;
    case app::CommandLine::Action::Play:
        break;
    }
    if (const auto problem = app::platform::displayProblem(commandLine.platform, commandLine.display, english.get())) {
        std::fprintf(stderr, "pomuru: %s\n", qPrintable(problem->text));
        return problem->kind == app::platform::DisplayProblem::Kind::CannotOpen ? 1 : 2;
    }
    app::platform::choosePlatform(argc, argv);
    app::sendRepaintsOverTheConnection();
    QApplication application(argc, argv);
    app::setUpApplication(application);
    app::SettingsFile settingsFile;
    app::AppFlow::Setup setup;
    // What the settings file has to say, before its language choice is
    // read, in the desktop's language.
    if (english)
        QCoreApplication::installTranslator(english.get());
    setup.settings = settingsFile.load();
    if (english)
        QCoreApplication::removeTranslator(english.get());
    setup.settingsFile = &settingsFile;
    // The player's language, or the desktop's, before any window.
    const app::Language language = app::installGameLanguage(application, setup.settings.language);

    // Loading the examination window opens its three sound players; they
    // are its children and close with it. With the sound off none is opened
    // until the player switches it on.
    setup.openCuePlayers = [language](QObject *owner, int volumePercent) -> app::CueSink {
        auto *players = new sound::CuePlayers(owner, volumePercent, app::soundTalk(language));
        return {[players](exam::Cue cue) { players->play(cue); },
                [players](bool heard) { players->setLevelHeard(heard); },
                [players](int percent) { players->setVolume(percent); },
                [players](exam::Cue cue, int ball, int left) { players->playAt(cue, ball, left); },
                [players](int ball, int left, int top) { players->moveBall(ball, left, top); },
                [players](int ball) { players->quietBall(ball); },
                [players](int which) { players->chime(which); }};
    };
    const auto debugStart = app::debugStartFromEnvironment();
    if (debugStart)
        setup.prepareExamination = [start = *debugStart](exam::ExamState &state) { start.apply(state); };
    setup.recordTo = commandLine.recordTo;
    setup.replay = std::move(commandLine.replay);
    setup.replaySpeed = commandLine.replaySpeed;
    setup.dumpStateTo = qEnvironmentVariable("POMURU_DUMP_STATE");
    // The player's records, kept beside the game: a replay and a debugging
    // start are no play of theirs, and a records file that cannot be read
    // costs no play (the store says so on standard error).
    records::CommitQueue records(app::openPlayersRecords());
    setup.records = &records;
    setup.playCounts = setup.replay.empty() && !debugStart;

    app::AppFlow flow(std::move(setup));
    QObject::connect(&flow, &app::AppFlow::ended, &application, [] { QCoreApplication::exit(0); });
    // A logout or a kill ends the game as its close box does.
    app::platform::EndSignals endSignals;
    QObject::connect(&endSignals, &app::platform::EndSignals::endAsked, &flow, &app::AppFlow::closeAll);
    if (app::exitAfterSplashRequested())
        app::exitAfterFirstPaint();
    flow.start();
    const int status = QApplication::exec();
    // What is queued is written before the game ends, within a bound.
    if (!records.drain(records::CommitQueue::kEndDrain))
        std::fprintf(stderr, "pomuru: %s\n",
                     qPrintable(QCoreApplication::translate("app::main", "記録を %1 ミリ秒のうちに書けませんでした："
                                                                         "最後の変更は失われたかもしれません")
                                    .arg(records::CommitQueue::kEndDrain.count())));
    // The lines the writer posted for the loop that has ended (the prune's,
    // queued as the last window went), told now, then what is left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    app::tellRecordsReport(records);
    return status;
}
