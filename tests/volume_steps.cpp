// Plays the collision cue once through the game's cue players at the volume
// given, as the game does at that volume step, then closes them.
//
//   volume_steps PERCENT
//
// Prints "ready" once the players say the sound runs and "played" after the
// cue; exits 1 when the sound does not start within 10 s.

#include "sound/cue_players.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bool ok = false;
    const int percent = app.arguments().value(1).toInt(&ok);
    if (!ok || percent < 0 || percent > 100) {
        std::fprintf(stderr, "usage: volume_steps PERCENT\n");
        return 2;
    }
    sound::CuePlayers players(nullptr, percent);
    const auto play = [&] {
        std::printf("ready\n");
        players.play(exam::Cue::OTO1);
        std::printf("played\n");
        std::fflush(stdout);
        QTimer::singleShot(1500, &app, &QCoreApplication::quit); // the cue is shorter
    };
    if (players.soundRunning())
        play();
    QObject::connect(&players, &sound::CuePlayers::soundRunningChanged, &app, [&](bool running) {
        if (running)
            play();
    });
    QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(1); });
    return app.exec();
}
