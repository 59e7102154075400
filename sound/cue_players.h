#pragma once
// The examination's three sound players, one per cue, opened together when
// the examination window loads and closed with it (make the window their
// parent).
//
// The sound itself is made by a process of its own, pomuru-cues, which this
// object starts and feeds: asking for a cue is one non-blocking send on a
// socket, so a stalled, missing or restarting sound server can never hold
// up the thread that ticks and draws, even while an effect keeps that
// thread from its event loop. When the player ends because the sound went
// away, or because its stream stopped playing, a new one is started as
// soon as the server is back (at once when the sound worked until then).
// A player that ends is reaped in the background: nothing here waits for
// a process to end.

#include "exam/exam_host.h"
#include "sound/sound_notice.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <chrono>
#include <optional>

#include <sys/types.h>

class QSocketNotifier;

namespace sound {

class CuePlayers : public QObject {
    Q_OBJECT
public:
    // Opens the collision, erase and deflect cues in that order. A refused file is reported
    // on standard error once; the cue then plays the game's own sound.
    // The cues sound at `volumePercent` of their own level. What the sound
    // tells the player is in the words of `talk`.
    explicit CuePlayers(QObject *parent = nullptr, int volumePercent = 100, SoundTalk talk = {});
    // Ends the player process before returning.
    ~CuePlayers() override;

    // Starts the cue again from its beginning and returns at once. A cue
    // that cannot be heard now is dropped, never saved up for later.
    void play(exam::Cue cue);

    // Whether a level is in play where the player hears it. The player
    // process plays its sound stream only while a cue sounds, and while a
    // level is in play it keeps the server's sink from suspending, so the
    // next cue is heard at once; through menus, boxes, pauses and a hidden
    // window the sink may suspend.
    void setLevelHeard(bool heard);
    // The cues' volume from now on, in percent of their own level; the
    // running player takes it without starting again.
    void setVolume(int percent);

    // Playing by ear: a cue placed between the speakers where a ball's
    // tone would be at `left`; a ball's tone at its place (0: ball 1, 1: ball 2, in
    // twips), or fading out; a gauge's chime (0: P.K. full, 1: DEL can
    // erase). Each is one non-blocking send, like a cue.
    void playAt(exam::Cue cue, int ball, int left);
    void moveBall(int ball, int left, int top);
    void quietBall(int ball);
    void chime(int which);

    // The absolute path of the file the cue plays; empty when it has none.
    QString source(exam::Cue cue) const;

    // Whether the sound is running right now (the player said it is ready).
    bool soundRunning() const { return link == Link::Running; }

signals:
    void soundRunningChanged(bool running);

private:
    enum class Link {
        Starting, // a player was started and has not said it is ready
        Running,  // cues are heard
        Silent,   // no player; waiting for the sound server to come back
    };

    void startPlayer();
    void readPlayer();
    void playerGone(SoundNotice::Loss loss, const QString &detail = {}, const QString &program = {});
    void say(const SoundNotice &notice, QtMsgType type = QtInfoMsg) const;
    void tryAgain();
    void endPlayer();
    void setLink(Link next);

    static constexpr std::size_t kCueCount = 3;
    std::array<QString, kCueCount> sources;

    int volumePercent = 100;
    SoundTalk talk;
    bool levelHeard = false;
    Link link = Link::Silent;
    int socket = -1;        // our end of the player's socket pair
    pid_t player = -1;
    QSocketNotifier *playerSays = nullptr;
    QString lastWord;       // why the player said it ended
    bool toldSilent = false; // "No sound" was said, "Sound is back" not yet
    SoundNotice loss;       // why, for when it is said
    QTimer tellLoss;        // a loss is said only once it has lasted
    std::chrono::steady_clock::time_point startedAt{};
    std::chrono::milliseconds retryAfter{};
    std::optional<std::chrono::steady_clock::time_point> soundLostAt; // when sound that worked was last lost
    QTimer retry;           // while Silent: is the server back?
    QTimer readiness;       // while Starting: a player that never gets ready is ended
    QTimer quiet;           // a player that stops saying it is alive is ended
};

} // namespace sound
