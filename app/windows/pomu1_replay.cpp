// The examination window playing back a recorded play (pomuru --replay):
// each entry at its time on the recorded game's clock, counted from the
// window's load as the recording counted it. The player watches: their
// clicks are refused, P (or leaving the window) holds the replay. An entry
// that comes while a handler still shows its effect waits for it; a box is
// closed when the recording says the player answered it; 終わりにする during
// a handler is the close box, as it was when recorded. When the recording
// is over the game is the player's.

#include "app/windows/pomu1.h"

#include "app/logging/log_categories.h"
#include "app/widgets/picture_box.h"
#include "app/windows/message_presenter.h"
#include "exam/recording_host.h"
#include "script/state_line.h"

#include <QFile>

#include <algorithm>

namespace app {

namespace {
// How soon an entry that has to wait for a handler looks again.
constexpr int kWaitLookMs = 5;
} // namespace

void Pomu1::startReplay()
{
    replaying = true;
    replayAt = 0;
    replayOriginUs = ticks->nowUs();
    replayTimer.setSingleShot(true);
    replayTimer.setTimerType(Qt::PreciseTimer);
    connect(&replayTimer, &QTimer::timeout, this, &Pomu1::replayDue);
    armReplay();
}

void Pomu1::armReplay()
{
    if (!replaying || replayHeld || unloading)
        return;
    if (replayAt >= services.replay.size()) {
        qCDebug(lcExam) << "the replay is over";
        replaying = false;
        armWakeUp(); // the timers run on their own again
        return;
    }
    const std::int64_t dueUs = replayOriginUs + services.replay[replayAt].timeUs;
    const std::int64_t waitUs = std::max<std::int64_t>(0, dueUs - ticks->nowUs());
    replayTimer.start(static_cast<int>((waitUs + 999) / 1000));
}

void Pomu1::replayDue()
{
    if (!replaying || replayHeld || unloading)
        return;
    const record::RecordedEntry &entry = services.replay[replayAt];
    if (ticks->nowUs() < replayOriginUs + entry.timeUs) {
        armReplay(); // the timer rounds to whole milliseconds
        return;
    }
    if (!playBack(entry)) {
        replayTimer.start(kWaitLookMs); // a handler still shows its effect
        return;
    }
    ++replayAt;
    armReplay();
}

// One entry, now; false while it has to wait.
bool Pomu1::playBack(const record::RecordedEntry &entry)
{
    switch (entry.kind) {
    case record::EntryKind::Click:
        if (entry.control == exam::Control::Quit && session.busy()) {
            requestClose();
            return true;
        }
        if (session.busy())
            return false;
        playClick(entry.control);
        return true;
    case record::EntryKind::Tick:
        if (session.busy())
            return false;
        playTick(entry.timer);
        return true;
    case record::EntryKind::Answer:
        if (boxOpen) {
            services.messages.dismiss(); // as the player answered it
            return true;
        }
        return !session.busy(); // the box is yet to come; or the watcher answered it already
    case record::EntryKind::Pause:
        if (session.busy())
            return false;
        holdPlay();
        return true;
    case record::EntryKind::Resume:
        releasePlay();
        return true;
    case record::EntryKind::End:
        return true;
    }
    return true;
}

void Pomu1::holdReplay(bool hold)
{
    if (!replaying || hold == replayHeld || unloading)
        return;
    replayHeld = hold;
    if (hold) {
        replayHeldSince = ticks->nowUs();
        replayTimer.stop();
    } else {
        replayOriginUs += ticks->nowUs() - replayHeldSince; // the held time is not the recording's
        armReplay();
    }
    playfield->inside()->update();
    emit pausedChanged(hold);
}

// The state as the window leaves it, as pomuru-sim prints a state: so a
// play and its replay, in the window and in the simulator, can be compared.
void Pomu1::dumpState() const
{
    if (services.dumpStateTo.isEmpty())
        return;
    exam::RecordingHost windows;
    windows.windows.clear();
    if (graduating)
        windows.windows = {"sotugyo"};
    std::string line;
    script::appendStateLine(line, session.state(), windows);
    QFile file(services.dumpStateTo);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(line.data(), static_cast<qint64>(line.size())) != static_cast<qint64>(line.size()))
        qCWarning(lcExam).noquote() << "cannot write the state into" << services.dumpStateTo;
}

} // namespace app
