#include "app_flow.h"
#include "app_setup.h"
#include "debug_start.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    app::setUpApplication(application);

    app::AppFlow::Setup setup;
    // The sound players plug in here once they exist:
    // setup.openCuePlayers = [](QObject *window) -> app::CueSink {
    //     auto *players = new sound::CuePlayers(window);
    //     return [players](exam::Cue cue) { players->play(cue); };
    // };
    if (const auto debugStart = app::debugStartFromEnvironment())
        setup.prepareExamination = [start = *debugStart](exam::ExamState &state) { start.apply(state); };

    app::AppFlow flow(std::move(setup));
    QObject::connect(&flow, &app::AppFlow::ended, &application, [] { QCoreApplication::exit(0); });
    flow.start();
    return QApplication::exec();
}
