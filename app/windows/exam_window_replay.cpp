// The examination window playing back a recorded play (pomuru --replay,
// and the records' viewer): each entry at its time on the recorded game's
// clock, counted from the window's load as the recording counted it, at
// the watcher's pace (record/replay_pace.h: a speed, and the waits for the
// player shortened). The player watches: their clicks are refused; P (or a
// click on the playfield) holds the replay, and nothing else does. What
// comes when is the replayer's (record/replayer.h); the window wakes it at
// the next entry's time and shows what it played. When the recording is
// over the game is the player's.

#include "app/windows/exam_window.h"

#include "app/logging/log_categories.h"
#include "app/widgets/picture_box.h"
#include "app/windows/announcer.h"
#include "app/windows/message_presenter.h"

#include <algorithm>
#include <functional>

namespace app {

namespace {
// How soon an entry that has to wait for a handler looks again.
constexpr int kWaitLookMs = 5;
// How long one wake-up plays the entries due before the window draws and
// answers its events again: a fast replay on a slow machine draws fewer
// frames, and never drops an entry.
constexpr std::int64_t kPlayBudgetUs = 8000;
} // namespace

void ExamWindow::startReplay()
{
    replay.emplace(session, static_cast<record::ReplayTarget &>(*this), std::move(services.replay),
                   record::ReplayPace(ticks->nowUs(), record::ReplayPace::Waits::Shortened, services.replaySpeed));
    replayTimer.setSingleShot(true);
    replayTimer.setTimerType(Qt::PreciseTimer);
    connect(&replayTimer, &QTimer::timeout, this, &ExamWindow::replayDue);
    armReplay();
}

void ExamWindow::armReplay()
{
    if (!replay || unloading)
        return;
    if (replay->over()) {
        qCDebug(lcExam) << "the replay is over";
        replay.reset();
        armWakeUp(); // the timers run on their own again
        emit replayPaceChanged();
        return;
    }
    const std::int64_t now = ticks->nowUs();
    replay->look(now);
    if (const std::optional<std::int64_t> dueUs = replay->nextDueUs()) {
        const std::int64_t waitUs = std::max<std::int64_t>(0, *dueUs - now);
        replayTimer.start(static_cast<int>((waitUs + 999) / 1000));
    }
}

void ExamWindow::replayDue()
{
    if (!replay || unloading)
        return;
    const bool skipping = replay->skipping();
    const std::int64_t start = ticks->nowUs();
    for (;;) {
        const record::Replayer::Step step = replay->playDue(ticks->nowUs());
        if (!replay || unloading)
            return;
        if (step == record::Replayer::Step::Busy) {
            replayTimer.start(kWaitLookMs); // a handler still shows its effect
            return;
        }
        if (step != record::Replayer::Step::Played)
            break;
        if (ticks->nowUs() - start > kPlayBudgetUs) {
            replayTimer.start(0); // the rest once the window has drawn
            if (skipping != replay->skipping())
                emit replayPaceChanged();
            return;
        }
    }
    if (skipping != replay->skipping())
        emit replayPaceChanged();
    armReplay(); // the next one; or the timer rounded to whole milliseconds
}

void ExamWindow::replayMoved()
{
    if (replay && !unloading && !replay->held())
        replayTimer.start(0);
}

// At the replay's speed; while it skips, the effects show nothing.
std::chrono::microseconds ExamWindow::stepLength(exam::Effect effect) const
{
    const std::chrono::microseconds length = [this, effect] {
        switch (effect) {
        case exam::Effect::BannerMove: return services.effectDurations.bannerStep;
        case exam::Effect::FlashGrow: return services.effectDurations.flashStep;
        case exam::Effect::ErasePause: return services.effectDurations.erasePause;
        }
        return std::chrono::microseconds{};
    }();
    if (!replay)
        return length;
    return replay->skipping() ? std::chrono::microseconds{} : replay->pace().scaled(length);
}

bool ExamWindow::replayFaster()
{
    return stepReplayPace(&record::Replayer::faster);
}

bool ExamWindow::replaySlower()
{
    return stepReplayPace(&record::Replayer::slower);
}

bool ExamWindow::stepReplayPace(bool (record::Replayer::*step)(std::int64_t))
{
    if (!replay || unloading || !std::invoke(step, *replay, ticks->nowUs()))
        return false;
    armReplay();
    emit replayPaceChanged();
    return true;
}

void ExamWindow::skipReplayToNextLevel()
{
    if (!replay || unloading || replay->skipping())
        return;
    holdReplay(false); // a skip goes on at once
    replay->skipToNextLevel(ticks->nowUs());
    emit replayPaceChanged();
    replayTimer.start(0);
}

void ExamWindow::replayAnswer()
{
    services.messages.dismiss(); // as the player answered it
}

void ExamWindow::holdReplay(bool hold)
{
    if (!replay || hold == replay->held() || unloading)
        return;
    if (hold) {
        replay->hold(ticks->nowUs());
        replayTimer.stop();
    } else {
        replay->release(ticks->nowUs());
        armReplay();
    }
    playfield->inside()->update();
    announcer->say(Announcer::pausedNews(hold));
    emit pausedChanged(hold);
}

} // namespace app
