// pomuru-sim: replays an event script against the examination's rules and
// prints the state after each event. See event_script.h for the script.

#include "sim/simulator.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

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

    sim::Simulator simulator;
    std::string out;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::optional<script::ScriptError> error;
        const auto event = script::parseLine(line, lineNumber, error);
        if (error) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            std::fflush(stdout);
            std::cerr << "pomuru-sim: line " << error->lineNumber << ": " << error->reason << ": "
                      << error->line << '\n';
            return 2;
        }
        if (!event)
            continue;
        simulator.apply(*event, out);
        if (out.size() > (1 << 20)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (in.bad()) {
        std::cerr << "pomuru-sim: error reading the script\n";
        return 2;
    }
    return std::fflush(stdout) == 0 ? 0 : 2;
}
