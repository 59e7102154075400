#include "tests/cue_game_rest.h"

#include "exam/gauges.h"

#include <QAction>
#include <QCoreApplication>

#include <algorithm>

namespace cue_game {

using namespace std::chrono_literals;

RestScript::RestScript(app::ExamWindow *window, Clock::duration phase) : window(window), phase(phase)
{
    connect(&poll, &QTimer::timeout, this, [this] { look(); });
    poll.setTimerType(Qt::PreciseTimer);
    poll.start(5);
    // In play the state changes only with a tick: the script looks after
    // each (once the ticks due together have all run), so that it wakes
    // the game no more often than the game wakes itself.
    afterTicks.setSingleShot(true);
    connect(&afterTicks, &QTimer::timeout, this, [this] { look(); });
    connect(window, &app::ExamWindow::timerTicked, this, [this] {
        if (!afterTicks.isActive())
            afterTicks.start(0);
    });
}

void RestScript::enter(Step next, const char *phase)
{
    step = next;
    since = Clock::now();
    note("phase %s %lld\n", phase, static_cast<long long>(nowNs()));
}

void RestScript::quietly(Step next)
{
    step = next;
    since = Clock::now();
}

bool RestScript::deflect(const char *why)
{
    press(window, exam::Control::Deflect);
    if (!window || window->state().pkGauge.width != 0)
        return false;
    lastDeflect = Clock::now();
    note("deflect %s %lld\n", why, static_cast<long long>(nowNs()));
    return true;
}

bool RestScript::firstDeflect()
{
    const exam::ExamState &s = window->state();
    if (s.pkGauge.width < exam::kPkFull || (failsAfterDeflect(s, 64) && !failsWithin(s, 64)))
        return false;
    return deflect("first");
}

bool RestScript::keepBallsOff(const exam::ExamState &s)
{
    const bool pkFull = s.pkGauge.width >= exam::kPkFull;
    if (pkFull && failsWithin(s, 80) && (!failsAfterDeflect(s, 80) || failsWithin(s, 20)))
        return deflect("keep");
    return false;
}

void RestScript::confirmLevel(const exam::ExamState &s)
{
    if (s.confirm.enabled && !window->busy() && Clock::now() - lastAction > 300ms) {
        lastAction = Clock::now();
        press(window, exam::Control::Confirm);
    }
}

void RestScript::look()
{
    if (!window)
        return;
    const exam::ExamState &s = window->state();
    const Clock::duration in = Clock::now() - since;
    const bool pkFull = s.pkGauge.width >= exam::kPkFull;
    const bool ballInPlay = s.timers[exam::TimerId::Ball1].enabled;
    // The last 屈折's cue sounded to its end, and a moment more.
    const bool quiet = Clock::now() - lastDeflect > 800ms;
    if (step > Step::Over && step != Step::Retrying && step < Step::Erasing && !ballInPlay) {
        poll.stop();
        note("lost a ball that should have been kept off %lld\n", static_cast<long long>(nowNs()));
        QTimer::singleShot(500, [] { QCoreApplication::exit(3); });
        return;
    }
    switch (step) {
    case Step::Starting:
        if (s.level == 0 && in > 300ms) {
            since = Clock::now();
            menu(window, exam::Control::StartOver)->trigger();
        } else if (s.confirm.enabled) {
            enter(Step::Waiting, "waiting");
        }
        break;
    case Step::Waiting:
        if (in >= phase) {
            enter(Step::Playing, "play");
            press(window, exam::Control::Confirm); // its box is answered in a moment
        }
        break;
    case Step::Playing:
        if (!ballInPlay) {
            // The level starts once its box is answered; one that a
            // ball got through is tried again, as a player would.
            if (Clock::now() - lastAction < 500ms)
                break;
            lastAction = Clock::now();
            if (s.retry.enabled && s.failureBanner.visible)
                menu(window, exam::Control::Retry)->trigger();
            else if (s.confirm.enabled)
                press(window, exam::Control::Confirm);
            break;
        }
        if (keepBallsOff(s))
            break;
        // Paused with the gauge full and no ball near the examinee, so
        // that 屈折 can be pressed the moment the play goes on.
        if (in >= std::max<Clock::duration>(phase, 4s) && pkFull && !failsWithin(s, 150) && window->pause())
            enter(Step::Paused, "paused");
        break;
    case Step::Paused:
        if (in >= phase) {
            window->resume();
            enter(Step::LettingThrough, "resumed");
            deflect("first");
        }
        break;
    case Step::LettingThrough:
        if (!ballInPlay)
            enter(Step::Over, "over");
        break;
    case Step::Over:
        if (in >= phase && s.retry.enabled && !window->busy()) {
            menu(window, exam::Control::Retry)->trigger();
            quietly(Step::Retrying);
        }
        break;
    case Step::Retrying:
        if (ballInPlay)
            enter(Step::Retried, "retried");
        else
            confirmLevel(s);
        break;
    case Step::Retried:
        if (!firstDone) {
            firstDone = firstDeflect();
            break;
        }
        if (keepBallsOff(s))
            break;
        // Minimised with the gauge full and the balls far from the
        // examinee, so that nothing needs pressing until it is back.
        if (quiet && pkFull && !failsWithin(s, 150)) {
            window->showMinimized();
            note("minimised-state %d %lld\n", window->isMinimized() ? 1 : 0, static_cast<long long>(nowNs()));
            enter(Step::Minimised, "minimised");
        }
        break;
    case Step::Minimised:
        // Back after the phase, or sooner where a ball comes near.
        if (in >= phase || failsWithin(s, 30)) {
            window->showNormal();
            enter(Step::Restored, "restored");
            firstDone = firstDeflect();
        }
        break;
    case Step::Restored:
        if (!firstDone) {
            firstDone = firstDeflect();
            break;
        }
        if (keepBallsOff(s))
            break;
        if (quiet && pkFull) {
            window->setSound(false);
            enter(Step::Muted, "muted");
            deflectedMuted = false;
        }
        break;
    case Step::Muted:
        if (keepBallsOff(s)) {
            deflectedMuted = true;
            break;
        }
        // 屈折 while the sound is off asks for no cue.
        if (!deflectedMuted && in > 300ms && pkFull && !failsAfterDeflect(s, 80)) {
            deflectedMuted = deflect("muted");
            break;
        }
        if (in >= phase && pkFull && deflectedMuted) {
            window->setSound(true);
            enter(Step::Unmuted, "unmuted");
            firstDone = firstDeflect();
        }
        break;
    case Step::Unmuted:
        if (!firstDone) {
            firstDone = firstDeflect();
            break;
        }
        if (keepBallsOff(s))
            break;
        if (quiet && s.delGauge.width > exam::kDelErasesAbove) {
            press(window, exam::Control::Erase);
            quietly(Step::Erasing);
        }
        break;
    case Step::Erasing:
        if (s.confirm.enabled && !window->busy())
            enter(Step::Erased, "erased");
        break;
    case Step::Erased:
        if (in >= phase) {
            confirmLevel(s);
            quietly(Step::Arming);
        }
        break;
    case Step::Arming:
        if (ballInPlay) {
            enter(Step::NextLevel, "next-level");
            firstDone = false;
        } else {
            confirmLevel(s);
        }
        break;
    case Step::NextLevel:
        if (!firstDone) {
            firstDone = firstDeflect();
            break;
        }
        if (quiet)
            quietly(Step::Ending);
        break;
    case Step::Ending:
        poll.stop();
        step = Step::Ended; // the ticks still in play look in again; the end is told once
        note("phase end %lld\n", static_cast<long long>(nowNs()));
        // A moment for whoever watches the phases to look at the
        // game before it goes.
        QTimer::singleShot(500, [] { QCoreApplication::exit(0); });
        return;
    case Step::Ended:
        return;
    }
    pollAgain(Clock::now() - since);
}

void RestScript::pollAgain(Clock::duration in)
{
    constexpr auto kLook = std::chrono::milliseconds(5);
    // With a ball in play the ticks bring the looks; this one only keeps
    // the phases' clock.
    constexpr auto kLookInPlay = std::chrono::milliseconds(50);
    const bool resting = step == Step::Waiting || step == Step::Paused || step == Step::Over;
    const bool ticking = window && window->state().timers[exam::TimerId::Ball1].enabled && !window->paused();
    auto next = ticking ? kLookInPlay : kLook;
    if (resting && in < phase)
        next = std::max(kLook, std::chrono::ceil<std::chrono::milliseconds>(phase - in));
    if (poll.isActive() && poll.interval() != next.count())
        poll.setInterval(next);
}

} // namespace cue_game
