// The sound switch with the game's real cue players, at a real (private)
// sound server: the examination window opened as the game opens it, with
// the settings of $XDG_CONFIG_HOME, then M pressed `presses` times.
// Prints whether a cue player process runs after each step, and whether
// it is the one that ran before:
//
//   sound_switch PRESSES
//
//   start: player running (new)|none
//   M: player running (new|same)|none          (once per press)
//
// The process ends itself; the settings file keeps the last choice.

#include "app/app_flow.h"
#include "app/app_setup.h"
#include "sound/cue_players.h"
#include "tests/app_test_support.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

// The child of this process that runs the cue player (0: none), waiting
// up to `ms` for one to be there or not as `want` says.
qint64 playerPid(int ms, bool want)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        qint64 found = 0;
        const QString self = QStringLiteral("/proc/%1/task").arg(QCoreApplication::applicationPid());
        for (const QString &task : QDir(self).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile children(self + QLatin1Char('/') + task + QStringLiteral("/children"));
            if (!children.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &pid : children.readAll().split(' ')) {
                QFile command(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(pid.trimmed())));
                if (!pid.trimmed().isEmpty() && command.open(QIODevice::ReadOnly)
                    && command.readAll().startsWith("pomuru-cues"))
                    found = pid.trimmed().toLongLong();
            }
        }
        if ((found != 0) == want || waited.elapsed() > ms)
            return found;
        QTest::qWait(50);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    app::setUpApplication(application);
    const int presses = application.arguments().value(1).toInt();

    app::SettingsFile file;
    app::AppFlow::Setup setup;
    setup.effectDurations = app::EffectDurations::instant();
    setup.settings = file.load();
    setup.settingsFile = &file;
    apptest::AnsweringPresenter messages;
    setup.messages = &messages;
    setup.openCuePlayers = [](QObject *owner, int volumePercent) -> app::CueSink {
        auto *players = new sound::CuePlayers(owner, volumePercent);
        return {[players](exam::Cue cue) { players->play(cue); },
                [players](bool heard) { players->setLevelHeard(heard); }};
    };
    app::AppFlow flow(std::move(setup));
    flow.start();
    while (!flow.briefing())
        QTest::qWait(20);
    QTest::keyClick(flow.briefing(), Qt::Key_Return);
    while (!flow.examination())
        QTest::qWait(20);

    bool on = flow.settings().sound;
    bool everOn = on; // the player, once started, stays with the window
    qint64 last = 0;
    const auto report = [&](const char *step) {
        const qint64 pid = playerPid(5000, everOn);
        std::printf("%s: player %s\n", step, pid == 0 ? "none" : pid == last ? "running (same)" : "running (new)");
        std::fflush(stdout);
        last = pid;
    };
    report("start");
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(flow.examination(), Qt::Key_M);
        on = !on;
        everOn = everOn || on;
        report("M");
    }
    apptest::processUnloads(); // the splash and the briefing, unloaded on the way
    return 0;
}
