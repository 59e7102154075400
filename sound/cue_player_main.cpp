// pomuru-cues: the game's sound, in a process of its own.
//
// The game starts it when the examination window loads and talks to it over
// a socket on standard input (see cue_wire.h). Whatever the sound server
// does (stalls, goes away, comes back, stops playing the stream), only this
// process waits on it: the game never does. When the sound is lost, or the
// stream stops being played, this process says so and ends; the game starts
// a new one, with a fresh stream, once the server is back.
//
//   pomuru-cues --parent PID COLLISION.WAV ERASE.WAV DEFLECT.WAV [--volume PERCENT]
//
// An empty file argument leaves that cue silent.

#include "sound/cue_mixer.h"
#include "sound/cue_pcm.h"
#include "sound/cue_wire.h"
#include "sound/stream_watch.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <string>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kGameSocket = STDIN_FILENO;
// The sound queued at the server ahead of what is heard: a cue is heard
// about this long after it is asked for (the server keeps three quarters
// of what is asked). The stream is topped up every kTopUpEvery, cue or
// silence alike, so that several of the server's processing steps are
// always queued and the stream never runs dry: a stream that runs dry is
// drained by Qt and paused by the server, and some servers fail to resume
// it. The stream is never paused by us either: pausing and resuming wait
// on the server, and a player that waits on a stalled server is stuck
// until the server is back.
constexpr auto kOutputBuffer = 40ms;
constexpr auto kTopUpEvery = 10ms;
// How often the player looks whether its stream still plays, and how
// many looks go between two heartbeats (once a second: each one wakes the
// game, which calls a player stuck after three quiet seconds).
constexpr auto kWatchEvery = 200ms;
constexpr int kLooksPerHeartbeat = 5;

void tellGame(sound::wire::Status status, const QString &text)
{
    const QByteArray line = char(status) + text.toUtf8();
    ::send(kGameSocket, line.constData(), static_cast<std::size_t>(line.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// Ends at once: nothing here needs saving, and the multimedia library's own
// teardown at exit is where processes that play sound tend to crash. The
// server closes the stream when the socket to it closes.
[[noreturn]] void endNow(int status)
{
    std::fflush(stderr);
    ::_exit(status);
}

[[noreturn]] void soundLost(const QString &why)
{
    tellGame(sound::wire::Status::Lost, why);
    endNow(sound::wire::kExitSoundLost);
}

QString errorText(QAudio::Error error)
{
    switch (error) {
    case QAudio::NoError: return QStringLiteral("no error");
    case QAudio::OpenError: return QStringLiteral("the audio device cannot be opened");
    case QAudio::IOError: return QStringLiteral("the audio device stopped taking sound");
    case QAudio::UnderrunError: return QStringLiteral("the sound ran dry");
    case QAudio::FatalError: return QStringLiteral("the sound server went away");
    }
    return QStringLiteral("unknown error");
}

class CuePlayerProcess : public QObject {
public:
    CuePlayerProcess(const QAudioDevice &device, const QAudioFormat &format)
        : sink(device, format)
    {
        const auto bufferBytes = static_cast<qsizetype>(
            format.bytesForDuration(std::chrono::duration_cast<std::chrono::microseconds>(kOutputBuffer).count()));
        sink.setBufferSize(bufferBytes);
        QObject::connect(&sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            if (state == QAudio::StoppedState && sink.error() != QAudio::NoError)
                soundLost(errorText(sink.error()));
        });
        game.setEnabled(true);
        QObject::connect(&game, &QSocketNotifier::activated, this, [this] { readRequests(); });
        QObject::connect(&watch, &QTimer::timeout, this, [this] { watchStream(); });
        watch.start(kWatchEvery);
        topUpTimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&topUpTimer, &QTimer::timeout, this, [this] { topUp(); });
    }

    void setCue(std::size_t voice, sound::CuePcm pcm) { mixer.setCue(voice, std::move(pcm)); }
    void setVolume(int percent) { mixer.setVolume(percent); }

    void start()
    {
        // Written by us rather than pulled by the sink: how much is queued
        // then depends on the server's buffer alone, not on how a Qt
        // version chunks its reads.
        output = sink.start();
        if (!output || sink.error() != QAudio::NoError)
            soundLost(errorText(sink.error()));
        topUp();
        topUpTimer.start(kTopUpEvery);
    }

private:
    void readRequests()
    {
        for (;;) {
            char bytes[64];
            const ssize_t got = ::recv(kGameSocket, bytes, sizeof bytes, MSG_DONTWAIT);
            if (got == 0)
                endNow(0); // the game has closed its end: it is unloading
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK)
                    return;
                endNow(0);
            }
            const auto request = sound::wire::decodeRequest(bytes, static_cast<std::size_t>(got));
            if (!request || request->cue < 0 || request->cue >= int(sound::CueMixer::kVoices))
                continue;
            if (Clock::now() - request->sentAt > sound::CueMixer::kMaxLag)
                continue; // it waited behind a stall: too late to be heard
            mixer.start(std::size_t(request->cue), request->sentAt);
            topUp();
        }
    }

    void topUp()
    {
        qint64 room = sink.bytesFree();
        room -= room % sound::kMixFrameBytes;
        if (room <= 0)
            return;
        chunk.resize(room);
        mixer.read(chunk.data(), room);
        const qint64 written = output->write(chunk.constData(), room);
        if (written > 0)
            taken += written;
    }

    // The player is alive as long as its event loop turns: should a call
    // into the sound library get stuck, the heartbeat stops and the game
    // ends this process and starts another. Whether sound comes out is
    // the stream's: one that has stopped taking sound (the server paused,
    // corked, moved or failed it, or its sink went away) is given up, and
    // the game starts a fresh player with a fresh stream.
    void watchStream()
    {
        if (++looks % kLooksPerHeartbeat == 0)
            tellGame(sound::wire::Status::Alive, {});
        switch (streamWatch.look(Clock::now(), taken, sink.processedUSecs())) {
        case sound::StreamWatch::Verdict::Starting:
            break;
        case sound::StreamWatch::Verdict::Playing:
            if (!toldReady) {
                toldReady = true;
                tellGame(sound::wire::Status::Ready, QStringLiteral("sound stream running"));
            }
            break;
        case sound::StreamWatch::Verdict::Stopped:
            soundLost(QStringLiteral("the sound stream stopped playing"));
        }
    }

    sound::CueMixer mixer;
    QAudioSink sink;
    QSocketNotifier game{kGameSocket, QSocketNotifier::Read};
    QTimer watch;
    int looks = 0;
    sound::StreamWatch streamWatch;
    QTimer topUpTimer;
    QIODevice *output = nullptr; // the sink's
    QByteArray chunk;
    std::int64_t taken = 0; // bytes the stream has taken from us
    bool toldReady = false;
};

} // namespace

int main(int argc, char **argv)
{
    // Ends with the game, however the game ends.
    const bool volumeGiven = argc == 8 && std::string(argv[6]) == "--volume";
    if ((argc != 6 && !volumeGiven) || std::string(argv[1]) != "--parent") {
        std::fprintf(stderr, "pomuru-cues is started by the game; it is not run by hand\n");
        return 2;
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (std::to_string(::getppid()) != argv[2])
        return 0;
    std::signal(SIGPIPE, SIG_IGN);

    QCoreApplication application(argc, argv);

    std::array<sound::CuePcm, sound::CueMixer::kVoices> cues;
    for (std::size_t i = 0; i < cues.size(); ++i) {
        const QString path = QString::fromLocal8Bit(argv[3 + i]);
        if (path.isEmpty())
            continue;
        QString why;
        if (auto pcm = sound::decodeCueFile(path, &why))
            cues[i] = std::move(*pcm);
        // The game checked the file already; one that broke since stays silent.
    }

    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        soundLost(QStringLiteral("no audio device"));
    QAudioFormat format;
    format.setSampleRate(sound::kMixRate);
    format.setChannelCount(sound::kMixChannels);
    format.setSampleFormat(QAudioFormat::Int16);

    CuePlayerProcess player(device, format);
    for (std::size_t i = 0; i < cues.size(); ++i)
        player.setCue(i, std::move(cues[i]));
    if (volumeGiven)
        player.setVolume(std::atoi(argv[7]));
    player.start();
    const int status = QCoreApplication::exec();
    endNow(status);
}
