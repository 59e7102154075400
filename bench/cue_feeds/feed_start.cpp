/*
 * Does what a feed needs before it can play: checks its arguments, ties its life to the game's,
 * then decodes the cue files into the mixer. The two helpers read a feed's settings and write its
 * notes, both steered by environment variables.
 */
#include "bench/cue_feeds/feed_start.h"

#include "sound/cue_pcm.h"

#include <QString>

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace feeds {

void startFromGame(int argc, char **argv, sound::CueMixer &mixer)
{
    // Six arguments are the program, --parent, the PID and three files; --volume and its number
    // make eight.
    const bool volumeGiven = argc == 8 && std::string(argv[6]) == "--volume";
    if ((argc != 6 && !volumeGiven) || std::string(argv[1]) != "--parent") {
        std::fprintf(stderr, "%s is started by the game in place of pomuru-cues; it is not run by hand\n", argv[0]);
        std::exit(2);
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (std::to_string(::getppid()) != argv[2])
        std::exit(0); // the game was gone before the tie was made
    std::signal(SIGPIPE, SIG_IGN);

    // The place on the command line fixes the voice: argv[3] is voice 0. A file that cannot be
    // decoded leaves its voice unset and the feed goes on.
    for (std::size_t i = 0; i < sound::CueMixer::kVoices; ++i) {
        const QString path = QString::fromLocal8Bit(argv[3 + i]);
        if (path.isEmpty())
            continue; // that cue stays silent
        if (auto pcm = sound::decodeCueFile(path))
            mixer.setCue(i, std::move(*pcm));
    }
    if (volumeGiven)
        mixer.setVolume(std::atoi(argv[7]));
}

std::chrono::milliseconds envMs(const char *name, std::chrono::milliseconds fallback)
{
    const char *text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char *end = nullptr;
    const long ms = std::strtol(text, &end, 10);
    // The whole text must be a number: "20" gives 20 ms, while "20ms", "0" and "-5" give the
    // fallback.
    return *end == '\0' && ms > 0 ? std::chrono::milliseconds(ms) : fallback;
}

void note(const std::string &line)
{
    const char *path = std::getenv("CUE_FEED_NOTES");
    if (!path || !*path)
        return;
    std::ofstream(path, std::ios::app) << line << '\n';
}

} // namespace feeds
