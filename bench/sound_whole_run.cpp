/*
 * Runs three shell scripts one after the other, for the cost of a play, the game against its
 * floors and the delay of the cues, and prints a heading before each. The scripts come from the
 * source tree, while the build they measure is found from the running program's own path.
 */
#include "bench/sound_whole_run.h"

#include "bench/child_run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

int runSoundWhole(bool quick)
{
    namespace fs = std::filesystem;
    // This program lies in BUILD/bin; the scripts find the game there.
    const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    const fs::path scripts = fs::path(POMURU_SOURCE_DIR) / "bench";
    // The recorded play at its short length for a quick look.
    const std::vector<std::pair<std::string, std::string>> length{{"POMURU_TEST_LENGTH", quick ? "short" : "full"}};

    std::printf("What a play costs, counted whole (%% of one core; game, cue player, sound server and display\n"
                "server: Xvfb, then weston with XWayland drawing with pixman and with GL, where it starts):\n");
    // The quick run only lowers the -s value here and the -n value of the floors script; the same
    // scripts run either way.
    std::vector<std::string> cost{"sh",   (scripts / "sound_cost.sh").string(), "-b", build.string(), "-d",
                                  "x weston-pixman weston-gl", "-s", quick ? "8" : "15"};
    // KBounce beside it, from a root that bench/make_kbounce_root.sh made.
    if (const char *root = std::getenv("POMURU_KBOUNCE_ROOT"); root && *root) {
        // Added only when the variable is set and not empty, so that -k is never passed without
        // its root.
        cost.emplace_back("-k");
        cost.emplace_back(root);
    }
    const int costs = runAndWait(cost, length);
    std::printf("\nThe game in play against its floors, in the same slices (Xvfb, no sound server):\n");
    const int floors = runAndWait({"sh", (scripts / "floor_slices.sh").string(), "-b", build.string(), "-n",
                                   quick ? "6" : "12"},
                                  {});
    std::printf("\nWhen the cues are heard: one recorded play per server, from the game asking to the sound:\n");
    const int onsets = runAndWait(
        {"sh", (scripts / "cue_plays.sh").string(), "-b", build.string(), "-n", "1", "-l", "0"}, length);
    // All three have run by now, whatever the earlier ones returned. The first result that is not
    // 0 wins: 0, 2 and 1 return 2.
    return costs != 0 ? costs : floors != 0 ? floors : onsets;
}

} // namespace bench
