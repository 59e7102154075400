#include "app/app_flow.h"
#include "app/app_setup.h"
#include "app/debug_start.h"
#include "app/first_paint_exit.h"
#include "app/play_files.h"
#include "app/platform/platform_choice.h"
#include "app/platform/platform_notices.h"
#include "app/platform/repaint_transfer.h"
#include "app/settings/game_language.h"
#include "app/settings/game_settings.h"
#include "sound/cue_players.h"

#include <QApplication>

#include <cstdio>

#include <memory>

int main(int argc, char **argv)
{
    app::installPlatformNoticeFilter();
    app::platform::choosePlatform(argc, argv);
    app::sendRepaintsOverTheConnection();
    QApplication application(argc, argv);
    QString mistake;
    std::optional<app::PlayFiles> playFiles = app::playFilesFromArguments(QCoreApplication::arguments(), mistake);
    if (!playFiles) {
        std::fprintf(stderr, "pomuru: %s\n", qPrintable(mistake));
        return 2;
    }
    app::setUpApplication(application);
    app::SettingsFile settingsFile;
    app::AppFlow::Setup setup;
    setup.settings = settingsFile.load();
    setup.settingsFile = &settingsFile;
    // The player's language, or the desktop's, before any window.
    app::installGameLanguage(application, setup.settings.language);

    // Loading the examination window opens its three sound players; they
    // are its children and close with it. With the sound off none is opened.
    auto volumePercent = std::make_shared<int>(setup.settings.volumePercent());
    setup.settingsChanged = [volumePercent](const app::GameSettings &settings) {
        *volumePercent = settings.volumePercent();
    };
    setup.openCuePlayers = [volumePercent](QObject *window) -> app::CueSink {
        auto *players = new sound::CuePlayers(window, *volumePercent);
        return [players](exam::Cue cue) { players->play(cue); };
    };
    if (const auto debugStart = app::debugStartFromEnvironment())
        setup.prepareExamination = [start = *debugStart](exam::ExamState &state) { start.apply(state); };
    setup.recordTo = playFiles->recordTo;
    setup.replay = std::move(playFiles->replay);
    setup.dumpStateTo = qEnvironmentVariable("POMURU_DUMP_STATE");

    app::AppFlow flow(std::move(setup));
    QObject::connect(&flow, &app::AppFlow::ended, &application, [] { QCoreApplication::exit(0); });
    if (app::exitAfterSplashRequested())
        app::exitAfterFirstPaint();
    flow.start();
    return QApplication::exec();
}
