/*
 * Starts a program, times it until it reports its first paint, and collects such runs for the game
 * and the floor program. measureStartUp drives the order, sample files each result, and startOnce
 * handles one process from start to end.
 */
#include "bench/start_up_run.h"

#include "bench/clocks.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <optional>

namespace bench {

namespace {

struct FirstPaint {
    double ms;
    double peakRssKb;
};

// Gives nothing when the program does not finish in time or prints no usable report line.
std::optional<FirstPaint> startOnce(const QString &program)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("POMURU_BENCH_EXIT_AFTER_SPLASH"), QStringLiteral("1"));
    // The game opens the player's records as it starts: the bench's own, never the player's.
    static const QTemporaryDir records;
    // The directory is static, so one serves all runs and lasts until this program ends.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), records.path());
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    // Taken before the start, so creating the process is part of the measured time.
    const std::int64_t started = steadyNs();
    process.start(program, {});
    if (!process.waitForFinished(20'000)) {
        process.kill();
        // Waits for the killed process to end before its QProcess is destroyed.
        process.waitForFinished();
        return std::nullopt;
    }
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        // Expects the word, the paint time in nanoseconds and the peak memory. The time must come
        // from the same clock as steadyNs: 5,180,000,000 against a start at 5,000,000,000 is 180
        // ms.
        if (fields.size() == 3 && fields[0] == "first-paint") {
            const double paintedNs = fields[1].toDouble();
            return FirstPaint{(paintedNs - static_cast<double>(started)) / 1e6, fields[2].toDouble()};
        }
    }
    return std::nullopt;
}

// Adds to both lists or to neither, so they stay equally long.
void sample(const QString &program, StartUpSamples &into)
{
    if (const std::optional<FirstPaint> paint = startOnce(program)) {
        into.toFirstPaintMs.push_back(paint->ms);
        into.peakRssKb.push_back(paint->peakRssKb);
    } else {
        ++into.failed;
    }
}

} // namespace

StartUpFigures measureStartUp(const QString &gameProgram, const QString &floorProgram, int runs)
{
    startOnce(gameProgram); // files into the page cache for both
    startOnce(floorProgram);
    StartUpFigures figures;
    for (int i = 0; i < runs; ++i) {
        sample(gameProgram, figures.game);
        sample(floorProgram, figures.floor);
    }
    return figures;
}

} // namespace bench
