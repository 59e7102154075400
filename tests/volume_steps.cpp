// Plays the collision cue through the game's cue players once at each
// volume given, one second apart, changing the volume of the one running
// player between them as the settings window does.
//
//   volume_steps PERCENT...
//   volume_steps --during FROM TO
//       the cue once at FROM, turned to TO 0.4 s into it, as a player
//       moves the slider while a sound plays
//
// Prints "ready" once the players say the sound runs, "step PERCENT" after
// each cue (or change) and "started N player(s)" at the end; exits 1 when
// the sound does not start within 10 s.

#include "sound/cue_players.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool during = !args.isEmpty() && args.front() == QLatin1String("--during");
    if (during)
        args.removeFirst();
    std::vector<int> steps;
    for (const QString &arg : args) {
        bool ok = false;
        const int percent = arg.toInt(&ok);
        if (!ok || percent < 0 || percent > 100) {
            std::fprintf(stderr, "usage: volume_steps PERCENT... | volume_steps --during FROM TO\n");
            return 2;
        }
        steps.push_back(percent);
    }
    if (steps.empty() || (during && steps.size() != 2)) {
        std::fprintf(stderr, "usage: volume_steps PERCENT... | volume_steps --during FROM TO\n");
        return 2;
    }
    sound::CuePlayers players(nullptr, steps.front());
    players.setLevelHeard(true);
    int started = 0;
    bool playing = false;
    const auto play = [&] {
        if (playing)
            return;
        playing = true;
        std::printf("ready\n");
        for (std::size_t i = 0; i < steps.size(); ++i)
            QTimer::singleShot(static_cast<int>(i) * (during ? 400 : 1000), &app, [&, i] {
                players.setVolume(steps[i]);
                if (!during || i == 0)
                    players.play(exam::Cue::Collision);
                std::printf("step %d\n", steps[i]);
                std::fflush(stdout);
            });
        QTimer::singleShot(static_cast<int>(steps.size()) * 1000 + 500, &app, [&] {
            std::printf("started %d player(s)\n", started);
            QCoreApplication::quit();
        });
    };
    QObject::connect(&players, &sound::CuePlayers::soundRunningChanged, &app, [&](bool running) {
        if (running) {
            ++started;
            play();
        }
    });
    if (players.soundRunning()) {
        ++started;
        play();
    }
    QTimer::singleShot(10000 + static_cast<int>(steps.size()) * 1000, &app, [] { QCoreApplication::exit(1); });
    return app.exec();
}
