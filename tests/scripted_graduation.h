#pragma once
// A whole graduation played headless on a virtual clock by a careful
// player: はじめから, then at each level 確認, 屈折 just before a ball would
// reach the examinee, 消去 as soon as the DEL gauge is full, and つづきから
// after a failure (the poison bug and the ceiling take their toll). Its
// boxes are answered at once and its effects take no time, unless the
// player is patient (below); a keeping given hears the session as the
// game's window would tell it (app/windows/play_keeping.h).

#include "app/windows/effect_durations.h"
#include "app/windows/play_keeping.h"
#include "exam/exam_session.h"
#include "exam/level_in_play.h"
#include "exam/null_host.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace apptest {

// A player who leaves the game waiting: each box open for boxOpenUs, each
// はじめから, 確認 and つづきから pressed beforeActUs after the game waited
// for it (the examiner talking meanwhile); the effects' steps take the
// game's own time. All zero: everything at once.
struct Patience {
    std::int64_t boxOpenUs = 0;
    std::int64_t beforeActUs = 0;
    bool effectsTakeTime = false;

    bool any() const { return boxOpenUs > 0 || beforeActUs > 0 || effectsTakeTime; }
};

// As the window, it tells the keeping from inside the handler that unloads.
struct GraduationHost : exam::NullHost {
    exam::WaitEnds showMessage(exam::TextId) override
    {
        ++boxes;
        return later ? exam::WaitEnds::Later : exam::WaitEnds::Now;
    }
    exam::WaitEnds effectStep(exam::Effect effect) override
    {
        lastEffect = effect;
        return later ? exam::WaitEnds::Later : exam::WaitEnds::Now;
    }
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
    bool later = false; // boxes and steps end when the player says
    exam::Effect lastEffect = exam::Effect::BannerMove;
    int boxes = 0;
};

struct ScriptedGraduation {
    GraduationHost host;
    exam::VirtualClock clock;
    exam::ExamSession session{host, clock};
    int failures = 0;
    Patience patience;

    ScriptedGraduation() = default;
    explicit ScriptedGraduation(Patience patience) : patience(patience) { host.later = patience.any(); }

    std::chrono::microseconds stepLength(exam::Effect effect) const
    {
        if (!patience.effectsTakeTime)
            return {};
        constexpr app::EffectDurations human = app::EffectDurations::human();
        switch (effect) {
        case exam::Effect::BannerMove: return human.bannerStep;
        case exam::Effect::FlashGrow: return human.flashStep;
        case exam::Effect::ErasePause: return human.erasePause;
        }
        return {};
    }

    // Plays it to the graduation (true), or gives up after `maxEvents`;
    // with `quitAtLevel`, chooses 終わりにする (in turn) when that level waits
    // for its 確認. The session is let go of (sessionGone()) at the end
    // either way.
    bool play(app::PlayKeeping *keeping, int maxEvents = 2'000'000, int quitAtLevel = 0)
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
        constexpr std::int64_t kNotWaiting = -1;
        std::int64_t actAt = kNotWaiting; // when the patient player acts
        const auto ready = [&] {
            if (actAt == kNotWaiting)
                actAt = clock.nowUs() + patience.beforeActUs;
            if (clock.nowUs() >= actAt) {
                actAt = kNotWaiting;
                return true;
            }
            // The game waits: its examiner talks meanwhile.
            const std::optional<std::int64_t> due = session.nextDueUs();
            if (due && *due <= actAt) {
                clock.set(*due);
                did(session.runDue(*due).ticks > 0);
            } else {
                clock.set(actAt);
            }
            return false;
        };
        while (!ready()) {
        }
        did(session.click(exam::Control::StartOver));
        bool stuck = false;
        for (int event = 0; event < maxEvents && !session.unloaded() && !stuck; ++event) {
            const exam::ExamState &s = session.state();
            const bool running = s.timers[exam::TimerId::Ball1].enabled;
            if (session.waiting()) {
                const std::chrono::microseconds step = stepLength(host.lastEffect);
                clock.set(clock.nowUs() + (session.boxOpen() ? patience.boxOpenUs : step.count()));
                session.waitOver();
                did(true);
            } else if (!exam::levelInPlay(s) && (s.confirm.enabled || s.retry.enabled) && !ready()) {
                continue;
            } else if (quitAtLevel > 0 && s.level >= quitAtLevel && s.confirm.enabled && !running) {
                did(session.click(exam::Control::Quit));
            } else if (s.confirm.enabled && !running) {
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
