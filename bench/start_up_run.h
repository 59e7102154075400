#pragma once
// Start-up of the real game against the floor program: each is started as a
// process with POMURU_BENCH_EXIT_AFTER_SPLASH set, reports when its first
// window was painted and its peak memory by then, and ends.

#include <QString>

#include <vector>

namespace bench {

struct StartUpSamples {
    std::vector<double> toFirstPaintMs; // from starting the process
    std::vector<double> peakRssKb;
    int failed = 0;                     // runs that reported nothing
};

struct StartUpFigures {
    StartUpSamples game;
    StartUpSamples floor;
};

// `runs` of each, taken in turn, after one unmeasured run of each.
StartUpFigures measureStartUp(const QString &gameProgram, const QString &floorProgram, int runs);

} // namespace bench
