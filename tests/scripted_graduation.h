#pragma once
// A whole graduation played headless on a virtual clock by a careful
// player: はじめから, then at each level 確認, 屈折 just before a ball would
// reach the examinee, 消去 as soon as the DEL gauge is full, and つづきから
// after a failure (the poison bug and the ceiling take their toll). Its
// boxes are answered at once and its effects take no time; a keeping given
// hears the session as the game's window would tell it (app/windows/play_keeping.h).

#include "app/windows/play_keeping.h"
#include "exam/exam_session.h"
#include "exam/null_host.h"

#include <cstdint>

namespace apptest {

// As the window, it tells the keeping from inside the handler that unloads.
struct GraduationHost : exam::NullHost {
    void graduate() override
    {
        graduated = true;
        if (keeping)
            keeping->playEnded(app::PlayEnd::Graduated);
    }
    void unload() override
    {
        if (keeping)
            keeping->playEnded(app::PlayEnd::Unloaded);
    }
    bool graduated = false;
    app::PlayKeeping *keeping = nullptr;
};

struct ScriptedGraduation {
    GraduationHost host;
    exam::VirtualClock clock;
    exam::ExamSession session{host, clock};
    int failures = 0;

    // Plays it to the graduation (true), or gives up after `maxEvents`.
    // The session is let go of (sessionGone()) at the end either way.
    bool play(app::PlayKeeping *keeping, int maxEvents = 2'000'000)
    {
        host.keeping = keeping;
        if (keeping)
            session.setLog(&keeping->begin(session, clock));
        const auto did = [&](bool taken) {
            if (taken && keeping)
                keeping->eventDone();
            return taken;
        };
        clock.set(1'000'000);
        did(session.click(exam::Control::StartOver));
        bool stuck = false;
        for (int event = 0; event < maxEvents && !session.unloaded() && !stuck; ++event) {
            const exam::ExamState &s = session.state();
            const bool running = s.timers[exam::TimerId::Ball1].enabled;
            if (s.confirm.enabled && !running) {
                did(session.click(exam::Control::Confirm));
            } else if (s.retry.enabled && !running) {
                ++failures;
                did(session.click(exam::Control::Retry));
            } else if (running && s.delGauge.width > 2500) {
                did(session.click(exam::Control::Erase));
            } else if (running && s.pkGauge.width >= 2500 && shouldDeflect(s)) {
                did(session.click(exam::Control::Deflect));
            } else if (const std::optional<std::int64_t> due = session.nextDueUs()) {
                clock.set(*due);
                did(session.runDue(*due).ticks > 0);
            } else {
                stuck = true;
            }
        }
        if (keeping)
            keeping->sessionGone();
        host.keeping = nullptr;
        return host.graduated && !stuck;
    }

    // How many ticks of play from `state` until the level fails (the
    // horizon when it does not fail before), 屈折 pressed first or not.
    static int ticksToFailure(const exam::ExamState &state, bool deflectFirst)
    {
        constexpr int kHorizon = 160;
        exam::NullHost probeHost;
        exam::VirtualClock probeClock;
        exam::ExamSession probe(probeHost, probeClock, state);
        if (deflectFirst)
            probe.click(exam::Control::Deflect);
        for (int tick = 0; tick < kHorizon; ++tick) {
            const std::optional<std::int64_t> due = probe.nextDueUs();
            if (!due)
                return kHorizon;
            probeClock.set(*due);
            probe.runDue(*due);
            if (!probe.state().timers[exam::TimerId::Ball1].enabled)
                return probe.state().level == state.level ? tick : kHorizon;
        }
        return kHorizon;
    }

    // 屈折 now puts the failure off, and it is near.
    static bool shouldDeflect(const exam::ExamState &state)
    {
        const int waiting = ticksToFailure(state, false);
        return waiting <= 12 && ticksToFailure(state, true) > waiting;
    }
};

} // namespace apptest
