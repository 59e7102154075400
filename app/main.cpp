#include "app/app_flow.h"
#include "app/app_setup.h"
#include "app/debug_start.h"
#include "app/first_paint_exit.h"
#include "app/game_language.h"
#include "app/platform/platform_choice.h"
#include "app/platform/platform_notices.h"
#include "app/platform/repaint_transfer.h"
#include "sound/cue_players.h"

#include <QApplication>

int main(int argc, char **argv)
{
    app::installPlatformNoticeFilter();
    app::platform::choosePlatform(argc, argv);
    app::sendRepaintsOverTheConnection();
    QApplication application(argc, argv);
    app::setUpApplication(application);
    app::installGameLanguage(application); // the desktop's language, before any window

    app::AppFlow::Setup setup;
    // Loading the examination window opens its three sound players; they
    // are its children and close with it.
    setup.openCuePlayers = [](QObject *window) -> app::CueSink {
        auto *players = new sound::CuePlayers(window);
        return [players](exam::Cue cue) { players->play(cue); };
    };
    if (const auto debugStart = app::debugStartFromEnvironment())
        setup.prepareExamination = [start = *debugStart](exam::ExamState &state) { start.apply(state); };

    app::AppFlow flow(std::move(setup));
    QObject::connect(&flow, &app::AppFlow::ended, &application, [] { QCoreApplication::exit(0); });
    if (app::exitAfterSplashRequested())
        app::exitAfterFirstPaint();
    flow.start();
    return QApplication::exec();
}
