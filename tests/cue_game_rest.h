#pragma once
// The script of `cue_game rest`: the sound at rest every way the game
// rests it, and back, looking at the window after each of its ticks and
// every few milliseconds between the phases.

#include "app/windows/exam_window.h"
#include "tests/cue_game_support.h"

#include <QPointer>
#include <QTimer>

namespace cue_game {

class RestScript : public QObject {
public:
    RestScript(app::ExamWindow *window, Clock::duration phase);

private:
    // Each way the sound rests is followed by the play going on and 屈折
    // pressed the moment the P.K. gauge allows: after a failure (つづきから),
    // after the window was minimised, after the sound was switched off, and
    // after a level passed by 消去 (the next level's first 屈折).
    enum class Step {
        Starting,
        Waiting,
        Playing,
        Paused,
        LettingThrough,
        Over,
        Retrying,   // つづきから chosen, the level armed again by 確認
        Retried,    // its first 屈折, then play until it can be minimised
        Minimised,
        Restored,   // play until the sound can be switched off
        Muted,
        Unmuted,    // play until DEL is full and 消去 passes the level
        Erasing,    // the erase's effect runs
        Erased,     // the next level waits for 確認
        Arming,     // 確認 pressed, its box answered in a moment
        NextLevel,  // its first 屈折
        Ending,
        Ended,      // told once; the game goes in a moment
    };

    void enter(Step next, const char *phase);

    void quietly(Step next);

    // 屈折, noted when the rules took it (the gauge spent).
    bool deflect(const char *why);

    // The first 屈折 after the sound rested, as soon as the gauge is full,
    // unless it would send a ball at the examinee that was going away: a
    // player would not lose the level for it.
    bool firstDeflect();

    // The balls kept off the examinee: 屈折 when one comes at it.
    bool keepBallsOff(const exam::ExamState &s);

    // 確認 for a level waiting for it; its box is answered in a moment.
    void confirmLevel(const exam::ExamState &s);

    void look();
    // While the game rests (waiting for 確認, paused, after the failure)
    // nothing needs pressing until the phase is over: the script sleeps
    // until then, so what the game costs at rest is the game's own.
    void pollAgain(Clock::duration in);

    QPointer<app::ExamWindow> window;
    Clock::duration phase;
    QTimer poll;
    QTimer afterTicks;
    Step step = Step::Starting;
    Clock::time_point since = Clock::now();
    Clock::time_point lastAction{};
    Clock::time_point lastDeflect{};
    bool firstDone = false;
    bool deflectedMuted = false;
};

} // namespace cue_game
