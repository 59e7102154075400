/*
 * Plays level 7 in a real window and gathers its figures while nested event loops deliver the
 * ticks. Each tick in play reaches ticked(), which stores its time and, once both balls have
 * ticked, hands the pair to pairPlayed(); that compares the window's state with the plan,
 * schedules a click if one is due and asks the planner for more. The phase decides which ticks and
 * paints count. The bookkeeping runs on the window's thread, only the planning elsewhere. The
 * order is fixed: wait, plan, click 確認, then measure.
 */
#include "bench/level_seven_run.h"

#include "bench/clocks.h"
#include "bench/deflect_planner.h"
#include "bench/planner_thread.h"

#include "app/debug_start.h"
#include "app/widgets/picture_box.h"
#include "app/windows/exam_window.h"
#include "app/windows/object_names.h"
#include "app/windows/message_presenter.h"
#include "exam/gauges.h"
#include "exam/timer_pacing.h"
#include "sound/cue_players.h"

#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <optional>
#include <random>

namespace bench {

namespace {

constexpr int kHorizonPairs = 256; // four seconds ahead

// The boxes of the level's start are answered at once, like a quick player.
struct InstantAnswers : app::MessagePresenter {
    // Answering inside the call lets the level start before the click on 確認 returns, which play()
    // relies on when it compares states straight after it.
    void present(QWidget *, const QString &, std::function<void()> answered) override { answered(); }
    void dismiss() override {}
};

// Calls back on every paint event a widget receives, before it paints.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget *widget, std::function<void()> onPaint) : QObject(widget), onPaint(std::move(onPaint))
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            onPaint();
        return false;
    }

private:
    std::function<void()> onPaint;
};

void runEventsFor(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Takes TimerId's values to be positions in kTimers, the order in which PlayPoint::dueUs and the
// figures are laid out.
std::size_t indexOf(exam::TimerId id)
{
    return static_cast<std::size_t>(id);
}

class LevelSevenRun : public QObject {
public:
    explicit LevelSevenRun(const LevelSevenDurations &durations) : durations(durations), planner(kHorizonPairs) {}

    LevelSevenFigures run()
    {
        exam::ExamState waiting;
        app::DebugStart{7, 0}.apply(waiting);
        window = new app::ExamWindow({openCuePlayers(), answers, app::EffectDurations::human()}, waiting);
        connect(window, &app::ExamWindow::timerTicked, this, [this](exam::TimerId id) { ticked(id); });
        figures.tickSource = window->tickSource().describe();
        QWidget *playfield = window->findChild<app::PictureBox *>(app::designerObjectName(exam::designer::kPlayfield))->inside();
        QWidget *gauges = window->findChild<app::PictureBox *>(app::designerObjectName(exam::designer::kGaugePanel))->inside();
        new PaintWatch(playfield, [this] { playfieldPaints += phase == Phase::Playing ? 1 : 0; });
        new PaintWatch(gauges, [this] { gaugePainted(); });
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            qWarning("the examination window was not exposed");

        // play() fills in periods only for timers running then, so the examiner's is taken from
        // the waiting state, in nanoseconds.
        figures.ticks[indexOf(exam::TimerId::Examiner)].periodNs =
            exam::effectiveIntervalUs(waiting.timers[exam::TimerId::Examiner].interval) * 1000;
        waitForConfirm();
        play(waiting);
        delete window.data();
        return std::move(figures);
    }

private:
    static app::CuePlayersOpener openCuePlayers()
    {
        return [](QObject *owner, int volumePercent) -> app::CueSink {
            auto *players = new sound::CuePlayers(owner, volumePercent);
            return {[players](exam::Cue cue) { players->play(cue); },
                    [players](bool heard) { players->setLevelHeard(heard); },
                    [players](int percent) { players->setVolume(percent); }};
        };
    }

    void waitForConfirm()
    {
        phase = Phase::Waiting;
        const double slice = durations.waitSeconds / durations.waitSlices;
        for (int i = 0; i < durations.waitSlices; ++i) {
            const std::int64_t cpu = processCpuNs();
            const std::int64_t start = steadyNs();
            runEventsFor(slice);
            // Divides by the measured time, not the requested slice, as the loop may end late: 50
            // ms of CPU in 10 s gives 0.5.
            figures.waitCpuPercent.push_back(100.0 * static_cast<double>(processCpuNs() - cpu)
                                             / static_cast<double>(steadyNs() - start));
        }
        phase = Phase::Setup;
    }

    void play(exam::ExamState armed)
    {
        // Plan the first seconds from the level as 確認 will start it.
        confirm(armed);
        PlayPoint start{armed, {}, 0};
        for (const exam::TimerId id : exam::kTimers)
            start.dueUs[indexOf(id)] = exam::effectiveIntervalUs(armed.timers[id].interval);
        planner.request(start);
        // Blocks before the click, so no tick of the play is held up by the first plan.
        plan = planner.wait();

        QTest::mouseClick(window->findChild<QPushButton *>(app::designerObjectName(exam::Control::Confirm)), Qt::LeftButton);
        levelStart = steadyNs();
        if (window->state() != armed)
            qWarning("確認 did not start the level as foreseen");
        // The window's schedule counts on the tick source's clock; the
        // planner counts from the level's start.
        const exam::TimerSchedule &schedule = window->timers();
        // Ball 1's first deadline is one period after the start: due at 5,015,625 with a period of
        // 15,625 puts the start at 5,000,000 µs. The dereference needs ball 1 to be scheduled by
        // now.
        levelStartUs = *schedule.dueUs(exam::TimerId::Ball1) - schedule.periodUs(exam::TimerId::Ball1);
        for (const exam::TimerId id : exam::kTimers)
            if (schedule.running(id))
                figures.ticks[indexOf(id)].periodNs = schedule.periodUs(id) * 1000;
        phase = Phase::Playing;

        const std::int64_t plannerCpuStart = planner.cpuNs();
        const double slice = durations.playSeconds / durations.playSlices;
        for (int i = 0; i < durations.playSlices && !figures.levelFailed; ++i) {
            const std::int64_t cpu = processCpuNs();
            const std::int64_t plannerCpu = planner.cpuNs();
            const std::int64_t start = steadyNs();
            runEventsFor(slice);
            const double elapsed = static_cast<double>(steadyNs() - start);
            // The process's CPU time takes in the planner's thread, whose share is subtracted: 200
            // ms in all with 50 ms of planning leaves 150 ms for the game.
            const auto gameCpu = static_cast<double>((processCpuNs() - cpu) - (planner.cpuNs() - plannerCpu));
            if (!figures.levelFailed)
                figures.playCpuPercent.push_back(100.0 * gameCpu / elapsed);
        }
        phase = Phase::Done;
        // After a failure the rest of the slice still runs, so the play is measured only up to the
        // failing tick.
        const double played = static_cast<double>((figures.levelFailed ? failedAt : steadyNs()) - levelStart);
        figures.playedSeconds = played / 1e9;
        figures.plannerCpuPercent = 100.0 * static_cast<double>(planner.cpuNs() - plannerCpuStart) / played;
        figures.playfieldPaintsPerSecond = playfieldPaints / figures.playedSeconds;
        figures.plans = planner.plansMade();
    }

    // Runs after the window has handled the tick.
    void ticked(exam::TimerId id)
    {
        const std::int64_t now = steadyNs();
        const std::size_t i = indexOf(id);
        if (phase == Phase::Waiting && id == exam::TimerId::Examiner) {
            figures.ticks[i].atNs.push_back(now);
            return;
        }
        if (phase != Phase::Playing)
            return;
        if (!window->state().timers[exam::TimerId::Ball1].enabled) {
            // The level failed in this tick, which ran the banner's fall.
            figures.levelFailed = true;
            failedAt = now;
            phase = Phase::Done;
            return;
        }
        figures.ticks[i].atNs.push_back(now);
        // The two balls share their deadlines but not always their order:
        // a pair is played once both have ticked.
        const auto ballTicks = [this](exam::TimerId ball) {
            return static_cast<int>(figures.ticks[indexOf(ball)].atNs.size());
        };
        // The smaller count is the number of complete pairs: 8 ticks of ball 1 and 7 of ball 2
        // make 7, and the eighth comes with ball 2's next tick. Both counts start at zero because
        // waiting records only the examiner.
        const int pairs = std::min(ballTicks(exam::TimerId::Ball1), ballTicks(exam::TimerId::Ball2));
        if (pairs > pair)
            pairPlayed(pair = pairs);
    }

    // Runs once per completed pair. A plan is followed only while the states it foresaw equal the
    // window's, since after one difference its later presses may no longer fit.
    void pairPlayed(int n)
    {
        const exam::ExamState &now = window->state();
        // This plan was made while the play went on, so it replaces the current one only if it
        // also holds for this pair; otherwise it is discarded.
        if (std::optional<DeflectPlan> fresh = planner.take()) {
            const exam::ExamState *expected = fresh->expectedAfter(n);
            if (expected && *expected == now)
                plan = std::move(*fresh);
        }
        // Null too when the pair lies past the plan's end: 256 pairs from 0 cover 1 to 256.
        const exam::ExamState *expected = plan ? plan->expectedAfter(n) : nullptr;
        if (!expected || *expected != now) {
            // Ticks that fell due together came in another order than
            // foreseen. Until a new plan comes, press only to save a ball.
            if (plan)
                ++figures.replans;
            plan.reset();
            const bool press = nextPairFails(now) && now.pkGauge.width >= exam::kPkFull;
            if (press)
                pressDeflectBefore(nextBallTickNs());
            // Refused while a plan is being made, but with `plan` empty the next pair asks again.
            planner.request(pointAfter(n, press));
            return;
        }
        const bool press = plan->deflectsAfter(n);
        if (press)
            pressDeflectBefore(nextBallTickNs());
        // Asks before half the horizon is used up, so plans overlap: one ending at pair 256 is
        // renewed from pair 129, where 127 remain. A refused request is repeated at the next pair.
        if (plan->lastPair() - n < kHorizonPairs / 2)
            planner.request(pointAfter(n, press));
    }

    // The start for a new plan. A press that is only scheduled is already applied here, as its
    // click is timed to land before the next ball tick.
    PlayPoint pointAfter(int n, bool pressed) const
    {
        PlayPoint point{window->state(), {}, n};
        if (pressed)
            deflect(point.state);
        // A timer without a deadline gets 0, which advancePair ignores as long as the timer is
        // disabled.
        for (const exam::TimerId id : exam::kTimers)
            point.dueUs[indexOf(id)] = window->timers().dueUs(id).value_or(levelStartUs) - levelStartUs;
        return point;
    }

    // On the steady clock, which is the tick source's monotonic clock.
    std::int64_t nextBallTickNs() const
    {
        const std::int64_t dueUs = window->timers().dueUs(exam::TimerId::Ball1).value_or(0);
        // Only the time left is carried between the clocks: due at 2,015,625 and now 2,000,625
        // gives 15,000 µs, or 15 ms from now.
        return steadyNs() + (dueUs - window->tickSource().nowUs()) * 1000;
    }

    // Clicks 屈折 at a random moment before ball 1's next tick, as a player
    // would, rather than straight after a tick.
    void pressDeflectBefore(std::int64_t nextBallTickNs)
    {
        // Two milliseconds are kept clear of the tick: 15 ms left allows a delay of 1 to 13 ms,
        // and less than 3 ms gives no delay.
        const auto roomMs = static_cast<int>((nextBallTickNs - steadyNs()) / 1'000'000) - 2;
        const int delayMs = roomMs < 1 ? 0 : std::uniform_int_distribution<int>(1, roomMs)(random);
        QTimer::singleShot(delayMs, Qt::PreciseTimer, this, [this] { clickDeflect(); });
    }

    void clickDeflect()
    {
        // Checked again because the play can end or the gauge change during the delay.
        if (phase != Phase::Playing || window->state().pkGauge.width < exam::kPkFull)
            return;
        clickedAt = steadyNs();
        QTest::mouseClick(window->findChild<QPushButton *>(app::designerObjectName(exam::Control::Deflect)), Qt::LeftButton);
        // An empty gauge shows that the press was taken; only then is the next gauge paint timed.
        if (window->state().pkGauge.width == 0) {
            ++figures.deflects;
            waitingForGaugePaint = true;
        }
    }

    void gaugePainted()
    {
        if (!waitingForGaugePaint)
            return;
        // Cleared at once, so a second repaint before the queued call adds no sample.
        waitingForGaugePaint = false;
        // Queued: runs once the repaint and its flush are done.
        QMetaObject::invokeMethod(
            this,
            [this, clicked = clickedAt] {
                figures.clickToScreenMs.push_back(static_cast<double>(steadyNs() - clicked) / 1e6);
            },
            Qt::QueuedConnection);
    }

    LevelSevenDurations durations;
    LevelSevenFigures figures;
    InstantAnswers answers;
    QPointer<app::ExamWindow> window;
    PlannerThread planner;
    std::optional<DeflectPlan> plan;
    // The fixed seed repeats the generator's sequence, though the range of each delay still
    // follows the clock.
    std::mt19937 random{7};
    std::int64_t levelStart = 0;
    std::int64_t levelStartUs = 0; // on the tick source's clock
    std::int64_t failedAt = 0;
    std::int64_t clickedAt = 0;
    bool waitingForGaugePaint = false;
    enum class Phase { Setup, Waiting, Playing, Done } phase = Phase::Setup;
    int pair = 0;
    double playfieldPaints = 0;
};

} // namespace

// Needs a QApplication and blocks the caller for the waiting and playing time, running the event
// loop meanwhile.
LevelSevenFigures runLevelSeven(const LevelSevenDurations &durations)
{
    LevelSevenRun run(durations);
    return run.run();
}

} // namespace bench
