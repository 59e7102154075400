#pragma once
// What the tests that play the whole game through its flow share: its
// examinations on a virtual clock, and the way from the splash to the
// examination window as a player takes it.

#include "app/app_flow.h"
#include "tests/app_test_support.h"
#include "tests/virtual_ticks.h"

#include <QTest>

#include <memory>

namespace apptest {

// The flow's examinations tick on a virtual clock that moves only by
// advance(), and its effects take no time; `clock` is set to each
// examination's clock as the flow makes it (it goes with the window).
inline void onVirtualClock(app::AppFlow::Setup &setup, VirtualTicks *&clock)
{
    setup.effectDurations = app::EffectDurations::instant();
    setup.makeTicks = [&clock] {
        auto ticks = std::make_unique<VirtualTicks>();
        clock = ticks.get();
        return std::unique_ptr<app::TickSource>(std::move(ticks));
    };
}

// Starts the flow and goes as a player does from the splash to the rules,
// gives them the keyboard and presses Return (試験を行う). The examination
// window once it has the keyboard; null where a window never came or never
// got the keyboard.
inline app::ExamWindow *toExamination(app::AppFlow &flow)
{
    flow.start();
    if (!QTest::qWaitFor([&flow] { return flow.briefing() != nullptr; }, 10000))
        return nullptr;
    processUnloads();
    flow.briefing()->activateWindow();
    if (!QTest::qWaitForWindowActive(flow.briefing()))
        return nullptr;
    pressKey(flow.briefing(), Qt::Key_Return); // 試験を行う
    processUnloads();
    app::ExamWindow *window = flow.examination();
    return window && QTest::qWaitForWindowActive(window) ? window : nullptr;
}

} // namespace apptest
