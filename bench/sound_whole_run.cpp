#include "bench/sound_whole_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

namespace {

// Runs a program with these arguments (no shell between) and waits for it;
// its output goes to ours.
int runAndWait(std::vector<std::string> args, const char *length)
{
    std::fflush(stdout);
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        setenv("POMURU_TEST_LENGTH", length, 1);
        execvp(argv[0], argv.data());
        std::perror(argv[0]);
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return 2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

} // namespace

int runSoundWhole(bool quick)
{
    namespace fs = std::filesystem;
    // This program lies in BUILD/bin; the scripts find the game there.
    const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    const fs::path scripts = fs::path(POMURU_SOURCE_DIR) / "bench";
    const char *length = quick ? "short" : "full";

    std::printf("What the sound costs, counted whole (%% of one core; the game on an X server of its own):\n");
    const int cost = runAndWait({"sh", (scripts / "sound_cost.sh").string(), "-b", build.string(), "-x", "-s",
                                 quick ? "8" : "15"},
                                length);
    std::printf("\nWhen the cues are heard: one recorded play per server, from the game asking to the sound:\n");
    const int onsets = runAndWait(
        {"sh", (scripts / "cue_plays.sh").string(), "-b", build.string(), "-n", "1", "-l", "0"}, length);
    return cost != 0 ? cost : onsets;
}

} // namespace bench
