// pomuru-bench: measures the game's pace, CPU, input latency, start-up and
// memory, and the speed of its rules, and prints them against their targets.
//
//     pomuru-bench [--quick] [--platform NAME]
//     pomuru-bench --sound [--quick]
//
// With an X server (DISPLAY set) and no platform asked for, it measures on
// offscreen and then on xcb, each in a run of its own, and prints both
// reports. --platform NAME (or QT_QPA_PLATFORM) measures on that platform
// only; without an X server the platform is offscreen. --quick takes
// shorter samples. --sound measures instead what the sound costs counted
// whole (game, cue player, sound server and display server, each state of
// the game; KBounce beside it with POMURU_KBOUNCE_ROOT), the game against
// its floors in the same slices, and
// when the cues are heard, on sound servers it starts itself (some minutes;
// the sound tests' tools are built with the game's tests).

#include "bench/child_run.h"
#include "bench/clocks.h"
#include "bench/core_speed.h"
#include "bench/level_seven_run.h"
#include "bench/machine_info.h"
#include "bench/report.h"
#include "bench/sound_whole_run.h"
#include "bench/start_up_run.h"

#include "app/app_setup.h"
#include "app/platform/platform_notices.h"
#include "app/platform/repaint_transfer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Options {
    bool quick = false;
    bool sound = false;
    std::optional<std::string> platform;
};

std::optional<Options> parse(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            options.quick = true;
        else if (std::strcmp(argv[i], "--sound") == 0)
            options.sound = true;
        else if (std::strcmp(argv[i], "--platform") == 0 && i + 1 < argc)
            options.platform = argv[++i];
        else
            return std::nullopt;
    }
    return options;
}

// Decided before the application exists; the programs it starts inherit it.
void choosePlatform(const Options &options)
{
    if (options.platform)
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*options.platform));
    else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
}

// Runs this program again on `platform` and waits for it; its report goes
// to the same standard output.
int runOn(const char *platform, const Options &options)
{
    std::vector<std::string> args{"/proc/self/exe", "--platform", platform};
    if (options.quick)
        args.emplace_back("--quick");
    return bench::runAndWait(std::move(args));
}

struct Plan {
    bench::LevelSevenDurations levelSeven;
    int startUpRuns;
    int coreRuns;
    double coreSeconds;
};

constexpr Plan kFull{{30, 3, 60, 6}, 15, 5, 1.0};
constexpr Plan kQuick{{3, 3, 10, 4}, 5, 3, 0.25};

void progress(const char *what)
{
    std::fprintf(stderr, "pomuru-bench: %s\n", what);
}

} // namespace

int main(int argc, char **argv)
{
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: %s [--quick] [--platform NAME] | --sound [--quick]\n", argv[0]);
        return 2;
    }
    if (options->sound)
        return bench::runSoundWhole(options->quick);
    if (!options->platform && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        const int offscreen = runOn("offscreen", *options);
        std::printf("\n");
        const int xcb = runOn("xcb", *options);
        return offscreen != 0 ? offscreen : xcb;
    }
    choosePlatform(*options);
    const std::int64_t began = bench::steadyNs();
    app::installPlatformNoticeFilter();
    app::sendRepaintsOverTheConnection(); // as the game does
    QApplication application(argc, argv);
    app::setUpApplication(application);
    const Plan &plan = options->quick ? kQuick : kFull;

    bench::BenchResults results;
    results.quick = options->quick;
    results.cpu = bench::cpuModel();
    results.logicalCpus = bench::logicalCpus();
    results.platform = QGuiApplication::platformName();
    results.qtVersion = QString::fromLatin1(qVersion());
    results.buildType = QStringLiteral(POMURU_BUILD_TYPE);
    results.loadBefore = bench::loadAverage();
    results.durations = plan.levelSeven;

    const QDir bin(QCoreApplication::applicationDirPath());
    if (!QFileInfo::exists(bin.filePath(QStringLiteral("pomuru-bench-floor")))) {
        std::fprintf(stderr, "pomuru-bench: the floor program is not built here: it needs Qt Multimedia "
                             "(scripts/setup.sh test installs it)\n");
        return 2;
    }
    progress("start-up of pomuru and of the floor program");
    results.startUp = bench::measureStartUp(bin.filePath(QStringLiteral("pomuru")),
                                            bin.filePath(QStringLiteral("pomuru-bench-floor")), plan.startUpRuns);
    progress("rules core speed");
    results.coreTicksPerSecond = bench::measureCoreSpeed(plan.coreRuns, plan.coreSeconds);
    progress("level 7: waiting for confirm, then in play");
    results.levelSeven = bench::runLevelSeven(plan.levelSeven);
    progress("the repaint floor: a bare window woken at 64 Hz");
    results.repaintFloor = bench::measureRepaintFloor(plan.levelSeven.playSeconds, plan.levelSeven.playSlices);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    results.benchPeakRssKb = static_cast<double>(usage.ru_maxrss);
    results.loadAfter = bench::loadAverage();
    results.totalSeconds = static_cast<double>(bench::steadyNs() - began) / 1e9;

    QTextStream out(stdout);
    bench::printReport(results, out);
    return 0;
}
