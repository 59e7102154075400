#include "bench/sound_whole_run.h"

#include "bench/child_run.h"

#include <cstdio>
#include <filesystem>

namespace bench {

int runSoundWhole(bool quick)
{
    namespace fs = std::filesystem;
    // This program lies in BUILD/bin; the scripts find the game there.
    const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    const fs::path scripts = fs::path(POMURU_SOURCE_DIR) / "bench";
    // The recorded play at its short length for a quick look.
    const std::vector<std::pair<std::string, std::string>> length{{"POMURU_TEST_LENGTH", quick ? "short" : "full"}};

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
