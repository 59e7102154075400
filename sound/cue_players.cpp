#include "sound/cue_players.h"

#include "sound/cue_files.h"
#include "sound/cue_wire.h"
#include "sound/player_reaper.h"
#include "sound/sound_log.h"
#include "sound/sound_server.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

extern char **environ;

namespace sound {

namespace {

using namespace std::chrono_literals;

// How often a silent game looks for the sound server, and how long it waits
// between players that could not get the sound going although the server
// answered (doubling up to the longest).
constexpr auto kProbeEvery = 1s;
constexpr auto kFirstRetry = 1s;
constexpr auto kLongestRetry = 4s;
// For this long after sound that worked was lost, players are tried again
// every kFirstRetry without waiting longer each time: most such losses
// are short (a server stalled or restarting, a stream it stopped playing),
// and the sound should be back as soon as they end.
constexpr auto kQuickRetriesFor = 60s;
// A player that has not got its stream running by then, or that has not
// said a word for the second time, is stuck on the server; it is ended
// and another tried.
constexpr auto kReadyWithin = 10s;
constexpr auto kQuietAtMost = 3s;
// How long a player whose socket was closed gets to end by itself before it
// is killed.
constexpr auto kEndGrace = 100ms;
// A loss that the next cue player mends at once (a stream the server
// stopped playing, reopened by a fresh player) is not worth a word on
// standard error; one that lasts this long is.
constexpr auto kTellLossAfter = 2s;

std::size_t indexOf(exam::Cue cue)
{
    return static_cast<std::size_t>(cue);
}

// Qt's own multimedia messages are of no use to a player; whoever asks
// for them with QT_LOGGING_RULES gets the player's standard error too.
bool playerMayTalk()
{
    return !qEnvironmentVariableIsEmpty("QT_LOGGING_RULES");
}

// Never waits: a player that cannot take it now would not play it in time
// anyway, and one that is stuck is ended by its silence.
void send(int socket, const wire::Message &message)
{
    if (socket >= 0)
        ::send(socket, message.data(), message.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

} // namespace

CuePlayers::CuePlayers(QObject *parent, int volumePercent, SoundTalk talk)
    : QObject(parent), volumePercent(volumePercent), talk(std::move(talk))
{
    static_assert(exam::kCues.size() == kCueCount);
    const QDir local = QDir::current();
    const QDir defaults = defaultCueDirectory();
    for (const exam::Cue cue : exam::kCues) {
        const CueFile file = resolveCueFile(cueFileName(cue), local, defaults);
        for (const QString &refusal : file.refusals)
            say({.kind = SoundNotice::Kind::FileNotUsed, .detail = refusal}, QtWarningMsg);
        sources[indexOf(cue)] = file.path;
        if (!file.path.isEmpty())
            qCDebug(lcSound).noquote() << cuePlayerName(cue) << "plays" << file.path;
    }
    retry.setInterval(kProbeEvery);
    // Never early: a look that came a little early would find the last
    // player started less than kFirstRetry ago and wait a whole second more.
    retry.setTimerType(Qt::PreciseTimer);
    connect(&retry, &QTimer::timeout, this, &CuePlayers::tryAgain);
    readiness.setSingleShot(true);
    readiness.setInterval(kReadyWithin);
    connect(&readiness, &QTimer::timeout, this, [this] {
        endPlayer();
        playerGone(SoundNotice::Loss::ServerDoesNotAnswer);
    });
    quiet.setInterval(kQuietAtMost);
    quiet.setSingleShot(true);
    connect(&quiet, &QTimer::timeout, this, [this] {
        endPlayer();
        playerGone(SoundNotice::Loss::PlayerStuck);
    });
    retryAfter = kFirstRetry;
    tellLoss.setSingleShot(true);
    tellLoss.setInterval(kTellLossAfter);
    connect(&tellLoss, &QTimer::timeout, this, [this] {
        say(loss);
        toldSilent = true;
    });

    if (probeSoundServer() == ServerProbe::Down)
        playerGone(SoundNotice::Loss::NoServer);
    else
        startPlayer();
}

CuePlayers::~CuePlayers()
{
    retry.stop();
    readiness.stop();
    quiet.stop();
    tellLoss.stop();
    endPlayer();
}

void CuePlayers::play(exam::Cue cue)
{
    if (socket < 0 || sources[indexOf(cue)].isEmpty())
        return;
    send(socket, wire::encodeCue(static_cast<int>(indexOf(cue)), std::chrono::steady_clock::now()));
}

void CuePlayers::playAt(exam::Cue cue, int ball, int left)
{
    if (socket < 0 || sources[indexOf(cue)].isEmpty())
        return;
    send(socket, wire::encodePan(static_cast<int>(indexOf(cue)), ball, left));
    send(socket, wire::encodeCue(static_cast<int>(indexOf(cue)), std::chrono::steady_clock::now()));
}

void CuePlayers::moveBall(int ball, int left, int top)
{
    send(socket, wire::encodeBall(ball, left, top));
}

void CuePlayers::quietBall(int ball)
{
    send(socket, wire::encode(wire::Kind::Quiet, ball));
}

void CuePlayers::chime(int which)
{
    send(socket, wire::encode(wire::Kind::Chime, which, std::chrono::steady_clock::now()));
}

void CuePlayers::setLevelHeard(bool heard)
{
    if (heard == levelHeard)
        return;
    levelHeard = heard;
    send(socket, wire::encode(wire::Kind::Stream, heard ? 1 : 0));
}

void CuePlayers::setVolume(int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (percent == volumePercent)
        return;
    volumePercent = percent;
    send(socket, wire::encode(wire::Kind::Volume, percent));
}

QString CuePlayers::source(exam::Cue cue) const
{
    return sources[indexOf(cue)];
}

void CuePlayers::startPlayer()
{
    const QString program = cuePlayerProgram();
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
        playerGone(SoundNotice::Loss::NoSocket, qt_error_string(errno));
        return;
    }
    const QByteArray programPath = QFile::encodeName(program);
    const QByteArray parentPid = QByteArray::number(::getpid());
    std::vector<QByteArray> arguments{programPath, "--parent", parentPid};
    for (const QString &source : sources)
        arguments.push_back(QFile::encodeName(source));
    if (volumePercent != 100)
        arguments.insert(arguments.end(), {"--volume", QByteArray::number(volumePercent)});
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, pair[1], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (!playerMayTalk())
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // The player speaks the game's language.
    const QByteArray languageVariable = "POMURU_CUES_LANGUAGE=" + talk.language.toLatin1();
    std::vector<char *> environment;
    for (char **variable = environ; *variable; ++variable)
        if (!QByteArray(*variable).startsWith("POMURU_CUES_LANGUAGE="))
            environment.push_back(*variable);
    environment.push_back(const_cast<char *>(languageVariable.constData()));
    environment.push_back(nullptr);

    pid_t pid = -1;
    const int spawned =
        ::posix_spawn(&pid, programPath.constData(), &files, &attributes, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    ::close(pair[1]);
    if (spawned != 0) {
        ::close(pair[0]);
        playerGone(SoundNotice::Loss::CannotStart, qt_error_string(spawned), program);
        return;
    }

    qCDebug(lcSound).noquote() << "started" << program << "as" << pid;
    player = pid;
    socket = pair[0];
    ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
    playerSays = new QSocketNotifier(socket, QSocketNotifier::Read, this);
    connect(playerSays, &QSocketNotifier::activated, this, &CuePlayers::readPlayer);
    lastWord.clear();
    // A player starts with no stream: told at once whether a level is in
    // play, it opens one while it connects.
    if (levelHeard)
        send(socket, wire::encode(wire::Kind::Stream, 1));
    startedAt = std::chrono::steady_clock::now();
    retry.stop();
    readiness.start();
    quiet.start();
    setLink(Link::Starting);
}

void CuePlayers::readPlayer()
{
    for (;;) {
        std::array<char, 512> bytes;
        std::size_t got = 0;
        const wire::Received received = wire::receiveBytes(socket, bytes, got);
        if (received == wire::Received::Nothing)
            return;
        if (received == wire::Received::Closed) {
            endPlayer();
            if (lastWord.isEmpty())
                playerGone(SoundNotice::Loss::PlayerStopped);
            else
                playerGone(SoundNotice::Loss::PlayerSaid, lastWord);
            return;
        }
        quiet.start();
        const auto status = static_cast<wire::Status>(bytes[0]);
        if (status == wire::Status::Alive)
            continue;
        const QString text = QString::fromUtf8(bytes.data() + 1, static_cast<qsizetype>(got - 1));
        qCDebug(lcSound).noquote() << "cue player:" << text;
        if (status == wire::Status::Ready) {
            readiness.stop();
            retryAfter = kFirstRetry;
            setLink(Link::Running);
        } else if (status == wire::Status::Lost) {
            lastWord = text;
        }
    }
}

void CuePlayers::say(const SoundNotice &notice, QtMsgType type) const
{
    // Unworded where nobody gave words (a program without the game's texts):
    // the kind and the values as they are.
    const QString line = talk.words ? talk.words(notice)
                                    : QStringLiteral("sound notice %1/%2: %3 %4")
                                          .arg(QString::number(int(notice.kind)), QString::number(int(notice.loss)),
                                               notice.program, notice.detail);
    if (type == QtWarningMsg)
        qCWarning(lcSound).noquote() << line;
    else
        qCInfo(lcSound).noquote() << line;
}

void CuePlayers::playerGone(SoundNotice::Loss why, const QString &detail, const QString &program)
{
    const bool wasRunning = link == Link::Running;
    if (wasRunning)
        soundLostAt = std::chrono::steady_clock::now();
    if (!toldSilent && !tellLoss.isActive()) {
        loss.kind = SoundNotice::Kind::Silent;
        loss.loss = why;
        loss.detail = detail;
        loss.program = program;
        tellLoss.start();
    }
    setLink(Link::Silent);
    readiness.stop();
    quiet.stop();
    retry.start();
    // The sound worked until now: most likely only this player's stream
    // was lost, so a fresh player is tried at once rather than after the
    // next look for the server.
    if (wasRunning)
        QTimer::singleShot(0, this, [this] {
            if (link == Link::Silent)
                tryAgain();
        });
}

void CuePlayers::tryAgain()
{
    if (std::chrono::steady_clock::now() - startedAt < retryAfter)
        return;
    const ServerProbe probe = probeSoundServer();
    if (probe == ServerProbe::Down)
        return;
    // The server answers (or cannot be asked): the next player that fails
    // anyway waits longer, so a broken set-up is not tried in a loop.
    const bool justLost = soundLostAt && std::chrono::steady_clock::now() - *soundLostAt < kQuickRetriesFor;
    retryAfter = justLost ? std::chrono::milliseconds(kFirstRetry)
                          : std::min<std::chrono::milliseconds>(retryAfter * 2, kLongestRetry);
    startPlayer();
}

void CuePlayers::endPlayer()
{
    if (playerSays) {
        playerSays->setEnabled(false);
        delete playerSays; // before its socket is closed
        playerSays = nullptr;
    }
    if (socket >= 0) {
        ::close(socket); // the player ends at once when it sees this
        socket = -1;
    }
    // One that has ended already is reaped at once; one stuck on the
    // server goes after a moment. The game does not wait for either.
    reapInBackground(player, kEndGrace);
    player = -1;
}

void CuePlayers::setLink(Link next)
{
    if (next == link)
        return;
    const bool wasRunning = link == Link::Running;
    link = next;
    if (link == Link::Running) {
        tellLoss.stop(); // mended before it was worth a word
        if (toldSilent) {
            say({.kind = SoundNotice::Kind::Back});
            toldSilent = false;
        }
    }
    if (wasRunning != (link == Link::Running))
        emit soundRunningChanged(link == Link::Running);
}

} // namespace sound
