// Plays sound cues through the game's cue players on a schedule, then
// closes them: the tests' stand-in for the examination window.
//
//   cue_play [--linger MS] CUE@MS...     CUE is Collision, Erase or Deflect
//
// Prints the file each cue resolved to, each play as it happens and
// "closed" once the players are gone.

#include "app/sound_notices.h"
#include "sound/cue_players.h"
#include "tests/cue_roles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

struct Play {
    exam::Cue cue;
    int atMs;
};

QString roleOf(exam::Cue cue)
{
    const std::string_view role = cuetest::roleName(cue);
    return QString::fromLatin1(role.data(), qsizetype(role.size()));
}

std::optional<Play> parsePlay(const QString &arg)
{
    const QStringList parts = arg.split(u'@');
    if (parts.size() != 2)
        return std::nullopt;
    bool ok = false;
    const int at = parts[1].toInt(&ok);
    const auto cue = cuetest::cueWithRole(parts[0].toStdString());
    if (!ok || at < 0 || !cue)
        return std::nullopt;
    return Play{*cue, at};
}

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int lingerMs = 500;
    if (args.size() >= 2 && args[0] == u"--linger") {
        lingerMs = args[1].toInt();
        args = args.mid(2);
    }
    std::vector<Play> plays;
    for (const QString &arg : args) {
        const auto play = parsePlay(arg);
        if (!play) {
            std::fprintf(stderr, "usage: cue_play [--linger MS] CUE@MS...  (CUE: Collision, Erase, Deflect)\n");
            return 2;
        }
        plays.push_back(*play);
    }

    // What the sound says, in English (tst_cue_players reads it).
    const std::unique_ptr<QTranslator> english = app::gameTranslation(app::Language::English);
    auto players = std::make_unique<sound::CuePlayers>(nullptr, 100, app::soundTalk(app::Language::English, english.get()));
    for (const exam::Cue cue : exam::kCues)
        say(QStringLiteral("source %1 %2").arg(roleOf(cue), players->source(cue)));

    QElapsedTimer clock;
    clock.start();
    int lastMs = 0;
    for (const Play &play : plays) {
        lastMs = std::max(lastMs, play.atMs);
        QTimer::singleShot(play.atMs, &app, [&, play] {
            const qint64 before = clock.elapsed();
            players->play(play.cue);
            say(QStringLiteral("played %1 at %2 ms, returned after %3 ms")
                    .arg(roleOf(play.cue)).arg(before).arg(clock.elapsed() - before));
        });
    }
    QTimer::singleShot(lastMs + lingerMs, &app, &QCoreApplication::quit);
    const int status = app.exec();
    players.reset();
    say(QStringLiteral("closed"));
    return status;
}
