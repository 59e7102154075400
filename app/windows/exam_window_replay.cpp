// The examination window playing back a recorded play (pomuru --replay):
// each entry at its time on the recorded game's clock, counted from the
// window's load as the recording counted it. The player watches: their
// clicks are refused, P (or leaving the window) holds the replay. What
// comes when is the replayer's (record/replayer.h); the window wakes it at
// the next entry's time and shows what it played. When the recording is
// over the game is the player's.

#include "app/windows/exam_window.h"

#include "app/logging/log_categories.h"
#include "app/widgets/picture_box.h"
#include "app/windows/announcer.h"
#include "app/windows/message_presenter.h"

#include <algorithm>

namespace app {

namespace {
// How soon an entry that has to wait for a handler looks again.
constexpr int kWaitLookMs = 5;
} // namespace

void ExamWindow::startReplay()
{
    replay.emplace(session, static_cast<record::ReplayTarget &>(*this), std::move(services.replay), ticks->nowUs());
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
        return;
    }
    if (const std::optional<std::int64_t> dueUs = replay->nextDueUs()) {
        const std::int64_t waitUs = std::max<std::int64_t>(0, *dueUs - ticks->nowUs());
        replayTimer.start(static_cast<int>((waitUs + 999) / 1000));
    }
}

void ExamWindow::replayDue()
{
    if (!replay || unloading)
        return;
    if (replay->playDue(ticks->nowUs()) == record::Replayer::Step::Busy)
        replayTimer.start(kWaitLookMs); // a handler still shows its effect
    else
        armReplay(); // the next one; or the timer rounded to whole milliseconds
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
