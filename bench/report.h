#pragma once
// The table pomuru-bench prints: what it ran on, the pace of every timer,
// and each figure against its target.

#include "bench/level_seven_run.h"
#include "bench/repaint_floor_run.h"
#include "bench/start_up_run.h"

#include <QString>
#include <QTextStream>

#include <vector>

namespace bench {

struct BenchResults {
    bool quick = false;
    QString cpu;
    int logicalCpus = 0;
    QString platform;
    QString qtVersion;
    QString buildType;
    QString loadBefore;
    QString loadAfter;
    LevelSevenDurations durations{};
    LevelSevenFigures levelSeven;
    RepaintFloorFigures repaintFloor;
    StartUpFigures startUp;
    std::vector<double> coreTicksPerSecond;
    double benchPeakRssKb = 0;
    double totalSeconds = 0;
};

void printReport(const BenchResults &results, QTextStream &out);

} // namespace bench
