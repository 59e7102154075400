/*
 * Turns finished measurements into the printed table and its notes, and measures nothing itself.
 * printReport has timerRow reduce each timer's raw tick times to intervals and drift, prints these
 * rows and keeps them, then goes over them again for the worst pace error, lateness and drift.
 * After that come the sampled figures, as medians or maxima, with a verdict where there is a
 * target. The play CPU and the floor's memory are worked out once and used again further down, so
 * the order of the sections matters.
 */
#include "bench/report.h"

#include "bench/stats.h"

#include "exam/designer_names.h"

#include <algorithm>
#include <cmath>

namespace bench {

namespace {

// The ball check uses this fixed figure, not the period the timer was set to. The target column in
// printReport is written out as text, so a limit changed here must be changed there too.
constexpr double kBallPeriodMs = 15.625;
// A fraction, not a percentage: 0.002 of 15.625 ms is 0.03125 ms, so a median from about 15.594 to
// 15.656 ms passes.
constexpr double kBallP50Tolerance = 0.002;
constexpr double kLateLimitMs = 1.0;
// Already in percent, like the two CPU limits below, where 1.0 is a hundredth of one core.
constexpr double kDriftLimitPercent = 0.05;
constexpr double kPlayCpuLimit = 1.0;
constexpr double kWaitCpuLimit = 0.1;
constexpr double kFrameMs = 16.0;
// Shared by three rows: play CPU against the sprites floor, start-up time and peak memory.
constexpr double kFloorRatioLimit = 1.10;

// One timer's line in the pacing table. The p50, p99, max and drift hold real figures only when
// measured is true; otherwise they stay 0, which must not be read as a result.
struct TimerRow {
    exam::TimerId id{};
    QString timer;
    QString runs;
    double periodMs = 0;
    int ticks = 0;
    double p50 = 0;
    double p99 = 0;
    double max = 0;
    double driftPercent = 0;
    bool measured = false;
};

TimerRow timerRow(exam::TimerId id, const TimerTicks &ticks)
{
    // Indexed by the numeric value of TimerId, so the texts must keep the order of that
    // enumeration, and a timer added there needs a text here.
    static const char *const kRuns[] = {"ball 1", "ball 2", "ceiling", "blink, waiting", "poison bug"};
    TimerRow row;
    row.id = id;
    row.timer = QString::fromLatin1(exam::designerName(id).data());
    row.runs = QString::fromLatin1(kRuns[static_cast<std::size_t>(id)]);
    row.periodMs = static_cast<double>(ticks.periodNs) / 1e6;
    row.ticks = static_cast<int>(ticks.atNs.size());
    // An interval needs two ticks, and the period is a divisor below. The row goes back with its
    // name, period and tick count filled in, so the table can still list the timer.
    if (ticks.atNs.size() < 2 || ticks.periodNs == 0)
        return row;
    // One fewer than the ticks, in milliseconds: ticks at 0, 15.6 and 31.3 ms give 15.6 and 15.7.
    std::vector<double> intervals;
    for (std::size_t i = 1; i < ticks.atNs.size(); ++i)
        intervals.push_back(static_cast<double>(ticks.atNs[i] - ticks.atNs[i - 1]) / 1e6);
    row.p50 = median(intervals);
    row.p99 = quantile(intervals, 0.99);
    row.max = maximum(intervals);
    // Ticks delivered against ticks due over the span from the first tick
    // to the last one, so that the start of the timer does not count.
    const double span = static_cast<double>(ticks.atNs.back() - ticks.atNs.front());
    // For example, 1001 ticks over 15640.625 ms at a 15.625 ms period are 1000 delivered against
    // 1001 due, a drift of about -0.1 %. Negative means too few ticks, positive too many.
    const double due = span / static_cast<double>(ticks.periodNs);
    const auto delivered = static_cast<double>(ticks.atNs.size() - 1);
    row.driftPercent = 100.0 * (delivered - due) / due;
    row.measured = true;
    return row;
}

QString ms(double value, int decimals = 3)
{
    return QString::number(value, 'f', decimals) + QStringLiteral(" ms");
}

// Takes a value that is already a percentage and does not multiply by 100.
QString percent(double value, int decimals = 2)
{
    return QString::number(value, 'f', decimals) + QStringLiteral(" %");
}

QString yesNo(bool met)
{
    return met ? QStringLiteral("yes") : QStringLiteral("NO");
}

// Also prints the heading row, so headings and figures share these widths. leftJustified pads but
// does not cut: a longer text pushes the columns after it to the right.
void line(QTextStream &out, const QString &figure, const QString &measured, const QString &target,
          const QString &met)
{
    out << "  " << figure.leftJustified(38) << measured.leftJustified(34) << target.leftJustified(18) << met
        << '\n';
}

// With no values minmax_element would return the end iterator, which may not be dereferenced,
// hence the dash. Values 0.42, 0.37 and 0.51 at two decimals give 0.37..0.51.
QString range(const std::vector<double> &values, int decimals)
{
    if (values.empty())
        return QStringLiteral("-");
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return QString::number(*low, 'f', decimals) + QStringLiteral("..") + QString::number(*high, 'f', decimals);
}

} // namespace

void printReport(const BenchResults &r, QTextStream &out)
{
    const LevelSevenFigures &l7 = r.levelSeven;
    out << "pomuru-bench, " << (r.quick ? "quick run" : "full run") << ", "
        << QString::number(r.totalSeconds, 'f', 0) << " s\n";
    out << "Machine:  " << r.cpu << ", " << r.logicalCpus << " logical CPUs; load average "
        << r.loadBefore << " before, " << r.loadAfter << " after\n";
    out << "Platform: " << r.platform << " (Qt " << r.qtVersion << "), " << r.buildType << " build; the game's"
        << " timers wake on a " << l7.tickSource << "\n\n";

    out << "Tick pacing: the examination window at level 7 for " << QString::number(l7.playedSeconds, 'f', 1)
        << " s" << (l7.levelFailed ? " (THE LEVEL FAILED: figures cover the play before)" : "") << ",\n"
        << "  every timer running; " << l7.deflects << " deflects clicked by the planning player, "
        << "playfield repainted " << QString::number(l7.playfieldPaintsPerSecond, 'f', 0) << " times/s\n";
    // The widths 8, 16, 13, 7, 12, 12, 12 are repeated in the row loop below; change both together
    // or the headings slip from their columns.
    out << "  " << QStringLiteral("timer").leftJustified(8) << QStringLiteral("moves").leftJustified(16)
        << QStringLiteral("effective").leftJustified(13) << QStringLiteral("ticks").leftJustified(7)
        << QStringLiteral("p50").leftJustified(12) << QStringLiteral("p99").leftJustified(12)
        << QStringLiteral("max").leftJustified(12) << "drift\n";
    // Kept after printing, because the search for the worst timers below reads the same rows.
    std::vector<TimerRow> rows;
    for (const exam::TimerId id : exam::kTimers) {
        const TimerRow row = timerRow(id, l7.ticks[static_cast<std::size_t>(id)]);
        rows.push_back(row);
        out << "  " << row.timer.leftJustified(8) << row.runs.leftJustified(16)
            << ms(row.periodMs).leftJustified(13) << QString::number(row.ticks).leftJustified(7);
        if (row.measured)
            out << ms(row.p50).leftJustified(12) << ms(row.p99).leftJustified(12) << ms(row.max).leftJustified(12)
                << (row.driftPercent >= 0 ? "+" : "") << percent(row.driftPercent, 4);
        else
            out << "not enough ticks";
        out << '\n';
    }
    out << '\n';

    double worstBallP50Error = 0;
    double worstBallP50 = 0;
    // Starts far below any real lateness, so that the first measured timer replaces it even when
    // its p99 is shorter than its period.
    double worstLate = -1e9;
    QString worstLateTimer;
    double worstDrift = 0;
    QString worstDriftTimer;
    for (const TimerRow &row : rows) {
        // The zeros of an unmeasured row would otherwise count: a ball timer's p50 of 0 would look
        // like an error of 100 %.
        if (!row.measured)
            continue;
        if (row.id == exam::TimerId::Ball1 || row.id == exam::TimerId::Ball2) {
            // Relative to the target period: a p50 of 15.65 ms is 0.025 ms off, which is 0.0016
            // and within the tolerance.
            const double error = std::abs(row.p50 - kBallPeriodMs) / kBallPeriodMs;
            // At least as large, not larger: a ball timer exactly on 15.625 ms has error 0, equal
            // to the starting value, and its p50 must still be recorded for printing.
            if (error >= worstBallP50Error) {
                worstBallP50Error = error;
                worstBallP50 = row.p50;
            }
        }
        // Each timer is held against its own period, in milliseconds, so slow and fast timers
        // compare directly: a p99 of 61.2 ms on a 60 ms timer is 1.2 ms late and over the limit.
        if (row.p99 - row.periodMs > worstLate) {
            worstLate = row.p99 - row.periodMs;
            worstLateTimer = row.timer;
        }
        // Compared by size but stored with its sign, so -0.06 displaces 0.04 and is printed as
        // negative. Equality counts here too, so that a timer is named even when the drift is
        // exactly 0.
        if (std::abs(row.driftPercent) >= std::abs(worstDrift)) {
            worstDrift = row.driftPercent;
            worstDriftTimer = row.timer;
        }
    }

    out << "Figures against targets\n";
    line(out, QStringLiteral("figure"), QStringLiteral("measured"), QStringLiteral("target"), QStringLiteral("met"));
    line(out, QStringLiteral("ball timers' p50 interval (worst)"), ms(worstBallP50),
         QStringLiteral("15.625 ms ±0.2 %"), yesNo(worstBallP50Error <= kBallP50Tolerance));
    line(out, QStringLiteral("p99 interval late (worst timer)"),
         QStringLiteral("+") + ms(worstLate) + QStringLiteral(" ") + worstLateTimer, QStringLiteral("<= 1.0 ms"),
         yesNo(worstLate <= kLateLimitMs));
    line(out, QStringLiteral("drift (worst timer)"), percent(worstDrift, 4) + QStringLiteral(" ") + worstDriftTimer,
         QStringLiteral("<= 0.05 %"), yesNo(std::abs(worstDrift) <= kDriftLimitPercent));

    // The median of no samples is 0, which would pass an upper limit, so the verdict here and in
    // the waiting row also asks for at least one slice.
    const double playCpu = median(l7.playCpuPercent);
    line(out, QStringLiteral("CPU, level 7 in play"),
         percent(playCpu) + QStringLiteral(" (") + QString::number(l7.playCpuPercent.size())
             + QStringLiteral(" slices ") + range(l7.playCpuPercent, 2) + QStringLiteral(")"),
         QStringLiteral("<= 1 % of a core"), yesNo(!l7.playCpuPercent.empty() && playCpu <= kPlayCpuLimit));
    const double waitCpu = median(l7.waitCpuPercent);
    line(out, QStringLiteral("CPU, waiting for confirm, blink only"),
         percent(waitCpu, 3) + QStringLiteral(" (") + QString::number(l7.waitCpuPercent.size())
             + QStringLiteral(" slices ") + range(l7.waitCpuPercent, 3) + QStringLiteral(")"),
         QStringLiteral("<= 0.1 %"), yesNo(!l7.waitCpuPercent.empty() && waitCpu <= kWaitCpuLimit));

    const RepaintFloorFigures &floor = r.repaintFloor;
    const double floorSprites = median(floor.spritesCpuPercent);
    // Stays 0 when the floor has no samples, and the verdict asks for a ratio above 0, so a
    // missing floor or play figure reads as not met. A play of 0.63 % over a floor of 0.60 % gives
    // 1.05x and passes.
    const double spritesRatio = floorSprites > 0 ? playCpu / floorSprites : 0;
    line(out, QStringLiteral("  play against the sprites floor"),
         percent(floorSprites) + QStringLiteral(" ") + range(floor.spritesCpuPercent, 2) + QStringLiteral(" (play = ")
             + QString::number(spritesRatio, 'f', 2) + QStringLiteral("x)"),
         QStringLiteral("<= 1.10x"), yesNo(spritesRatio > 0 && spritesRatio <= kFloorRatioLimit));
    // For comparison only, with no target and so no verdict; the ratio shows as 0.00x when this
    // floor was not measured.
    const double floorRepaint = median(floor.oneSquareCpuPercent);
    line(out, QStringLiteral("  repaint floor, bare window"),
         percent(floorRepaint) + QStringLiteral(" (play = ")
             + QString::number(floorRepaint > 0 ? playCpu / floorRepaint : 0, 'f', 2) + QStringLiteral("x)"),
         QStringLiteral("-"), QStringLiteral("-"));
    const double floorWake = median(floor.wakeOnlyCpuPercent);
    line(out, QStringLiteral("  wake-up floor, bare window"), percent(floorWake, 3),
         QStringLiteral("-"), QStringLiteral("-"));

    // The verdict rests on the slowest click, not the median: a p50 of 9 ms with a single click at
    // 17 ms is a miss.
    const double clickP50 = median(l7.clickToScreenMs);
    const double clickMax = maximum(l7.clickToScreenMs);
    line(out, QStringLiteral("deflect click to screen, p50 / max"),
         ms(clickP50) + QStringLiteral(" / ") + ms(clickMax) + QStringLiteral(" (")
             + QString::number(l7.clickToScreenMs.size()) + QStringLiteral(" clicks)"),
         QStringLiteral("<= 16 ms"), yesNo(!l7.clickToScreenMs.empty() && clickMax <= kFrameMs));

    const double gameStart = median(r.startUp.game.toFirstPaintMs);
    const double floorStart = median(r.startUp.floor.toFirstPaintMs);
    // Guarded like the sprites ratio: 0 stands for no comparison and cannot pass. The memory ratio
    // below follows the same rule.
    const double startRatio = floorStart > 0 ? gameStart / floorStart : 0;
    line(out, QStringLiteral("start-up to first painted splash"),
         ms(gameStart, 1) + QStringLiteral(" / floor ") + ms(floorStart, 1) + QStringLiteral(" = ")
             + QString::number(startRatio, 'f', 2) + QStringLiteral("x"),
         QStringLiteral("<= 1.10x"), yesNo(startRatio > 0 && startRatio <= kFloorRatioLimit));
    // Samples are in KiB and shown in MiB: 102400 becomes 100.0. The floor's figure is used again
    // in the notes.
    const double gameRss = median(r.startUp.game.peakRssKb) / 1024;
    const double floorRss = median(r.startUp.floor.peakRssKb) / 1024;
    const double rssRatio = floorRss > 0 ? gameRss / floorRss : 0;
    line(out, QStringLiteral("peak RSS at first paint"),
         QString::number(gameRss, 'f', 1) + QStringLiteral(" / floor ") + QString::number(floorRss, 'f', 1)
             + QStringLiteral(" MiB = ") + QString::number(rssRatio, 'f', 2) + QStringLiteral("x"),
         QStringLiteral("<= 1.10x"), yesNo(rssRatio > 0 && rssRatio <= kFloorRatioLimit));
    line(out, QStringLiteral("rules core, ball ticks per second"),
         QString::number(median(r.coreTicksPerSecond) / 1e6, 'f', 1) + QStringLiteral(" M/s (")
             + QString::number(r.coreTicksPerSecond.size()) + QStringLiteral(" runs)"),
         QStringLiteral("-"), QStringLiteral("-"));

    out << "\nNotes\n";
    out << "  The level is kept going by a player that plans its clicks on 屈折 four seconds ahead with the\n"
        << "  rules themselves, so no ball reaches the examinee and the bug is squashed; 消去 is never pressed.\n";
    // These sizes count only the runs that reported; the others are in the failed counters, added
    // to the sentence below when there are some.
    out << "  Start-up: medians of " << r.startUp.game.toFirstPaintMs.size() << " runs of pomuru and "
        << r.startUp.floor.toFirstPaintMs.size() << " of the floor (QApplication, one window with a label, one "
        << "QSoundEffect)";
    if (r.startUp.game.failed || r.startUp.floor.failed)
        out << "; runs that reported nothing: " << r.startUp.game.failed << " pomuru, " << r.startUp.floor.failed
            << " floor";
    // Ends the sentence in both cases, with or without the failed runs, so neither part before it
    // may bring its own full stop.
    out << ".\n";
    out << "  The repaint floor: a bare window of the examination window's size, woken by the game's tick\n"
        << "  source every 15.625 ms, repainting one 32-pixel square's old and new place (or nothing); the\n"
        << "  play CPU's ratio to it is what the game costs above what any Qt Widgets window at its pace costs.\n"
        << "  The sprites floor moves the play's sprites at level 7 (two balls every 15.625 ms, the bug every\n"
        << "  60 ms, the game's pictures) in such a window; its slices run after the game's, not between them.\n";
    // In the order they were taken, so a rise or fall during the run shows, which the median and
    // range above hide.
    out << "  CPU in play by slice, in order:";
    for (const double slice : l7.playCpuPercent)
        out << ' ' << QString::number(slice, 'f', 2);
    out << " %.\n";
    out << "  The planning player's own CPU, " << percent(l7.plannerCpuPercent, 3)
        << " of a core, is left out of the play CPU (" << l7.plans << " plans, " << l7.replans
        << " after the play went otherwise than foreseen).\n";
    out << "  Peak RSS of this bench process after the level 7 run (game window, sound players, player): "
        << QString::number(r.benchPeakRssKb / 1024, 'f', 1) << " MiB, "
        << QString::number(floorRss > 0 ? r.benchPeakRssKb / 1024 / floorRss : 0, 'f', 2) << "x the floor.\n";
    out << "  Intervals are between the ends of consecutive tick handlers; click to screen ends when the\n"
        << "  repaint of the emptied P.K. gauge has been flushed.\n";
    // QTextStream buffers its output; flushing hands the whole report on before the function
    // returns.
    out.flush();
}

} // namespace bench
