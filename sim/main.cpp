// pomuru-sim: replays an event script against the examination's rules and
// prints the state after each event. See script/event_line.h for the script.
// A recording of play (record/recording.h) is such a script; one that reads
// as a recording is played back as the game plays it back (record/replayer.h),
// which for a host that answers every box at once is its bare clicks and
// ticks: the same lines either way.

#include "record/recording_reader.h"
#include "script/line_words.h"
#include "sim/recording_replay.h"
#include "sim/simulator.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kFlushBytes = 1 << 20;

void flushOut(std::string &out)
{
    std::fwrite(out.data(), 1, out.size(), stdout);
    out.clear();
}

// The lines at the start of the input, kept while they may be a recording:
// all of them when they are one, else those read before it was clear.
struct Opening {
    std::vector<std::string> lines;
    std::optional<std::vector<record::RecordedEntry>> recording;
};

Opening readOpening(std::istream &in)
{
    Opening opening;
    record::RecordingReader reader;
    std::string line;
    while (std::getline(in, line)) {
        // A recording's first line is a comment; anything else is a script.
        if (opening.lines.empty() && !script::trimmed(line).starts_with('#')) {
            opening.lines.push_back(std::move(line));
            return opening;
        }
        opening.lines.push_back(line);
        if (!reader.feed(line + '\n'))
            return opening;
    }
    if (in.bad() || opening.lines.empty())
        return opening;
    record::ReadResult read = reader.finish();
    if (!read.error)
        opening.recording = std::move(read.entries);
    return opening;
}

int replay(std::vector<record::RecordedEntry> entries)
{
    sim::RecordingReplay replay(std::move(entries));
    std::string out;
    while (replay.playNext(out))
        if (out.size() > kFlushBytes)
            flushOut(out);
    flushOut(out);
    return std::fflush(stdout) == 0 ? 0 : 2;
}

// One script line; false when it stops the script.
bool runLine(sim::Simulator &simulator, const std::string &line, int lineNumber, std::string &out)
{
    std::optional<script::ScriptError> error;
    const auto event = script::parseLine(line, lineNumber, error);
    if (error) {
        flushOut(out);
        std::fflush(stdout);
        std::cerr << "pomuru-sim: line " << error->lineNumber << ": " << error->reason << ": " << error->line
                  << '\n';
        return false;
    }
    if (event)
        simulator.apply(*event, out);
    if (out.size() > kFlushBytes)
        flushOut(out);
    return true;
}

int runScript(const std::vector<std::string> &opening, std::istream &in)
{
    sim::Simulator simulator;
    std::string out;
    int lineNumber = 0;
    for (const std::string &line : opening)
        if (!runLine(simulator, line, ++lineNumber, out))
            return 2;
    for (std::string line; std::getline(in, line);)
        if (!runLine(simulator, line, ++lineNumber, out))
            return 2;
    flushOut(out);
    if (in.bad()) {
        std::cerr << "pomuru-sim: error reading the script\n";
        return 2;
    }
    return std::fflush(stdout) == 0 ? 0 : 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 2) {
        std::cerr << "usage: pomuru-sim [SCRIPT]   (reads standard input without SCRIPT)\n";
        return 2;
    }
    std::ifstream file;
    if (argc == 2) {
        file.open(argv[1]);
        if (!file) {
            std::cerr << "pomuru-sim: cannot open script '" << argv[1] << "'\n";
            return 2;
        }
    }
    std::istream &in = argc == 2 ? static_cast<std::istream &>(file) : std::cin;
    Opening opening = readOpening(in);
    if (opening.recording)
        return replay(std::move(*opening.recording));
    return runScript(opening.lines, in);
}
