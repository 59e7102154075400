// Checks a recording of level 1 played by ear against where ball 1 went.
//
//   ear_recording RAW STAMPS EVENTS
//
// RAW: 16-bit stereo 44.1 kHz samples of the sink; STAMPS: "BYTES NS" lines,
// by NS that many bytes had arrived (cue_recording stamp); EVENTS as
// ear_game writes them. Each of ball 1's ticks is looked for in the
// recording a moment after it (the delay through the server is found as
// the one that fits best): the tone's place between the speakers, by the
// ratio of the two sides, and its pitch, by its zero crossings, must be
// those the ball's Left and Top give. Then the tone must begin on the left
// and move right with the ball, its pitch rise while the ball comes down,
// and a 2637 Hz chime sound when P.K. became full, about 50 ticks after
// the start. Prints what it measured.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kRate = 44100.0;

struct Tick {
    long long ns = 0;
    int left = 0;
    int top = 0;
};

struct Stamp {
    double frames = 0;
    long long ns = 0;
};

struct Heard {
    bool sounding = false;
    double pan = 0;
    double hz = 0;
};

// The laws the game's tones are made by, for ball 1.
double expectedPan(int left)
{
    return std::clamp((left + 100) / 4400.0, 0.0, 1.0);
}

double expectedHz(int top)
{
    return 220.0 * std::pow(4.0, (top + 60) / 4100.0);
}

class Recording {
public:
    std::vector<std::int16_t> samples; // interleaved left, right
    std::vector<Stamp> stamps;

    long long frames() const { return static_cast<long long>(samples.size() / 2); }

    // The frame that arrived at `ns`, between the stamps around it.
    double frameAt(long long ns) const
    {
        if (stamps.empty())
            return 0;
        auto after = std::lower_bound(stamps.begin(), stamps.end(), ns,
                                      [](const Stamp &s, long long t) { return s.ns < t; });
        if (after == stamps.begin())
            return after->frames - double(after->ns - ns) * kRate / 1e9;
        if (after == stamps.end())
            return stamps.back().frames + double(ns - stamps.back().ns) * kRate / 1e9;
        const Stamp &before = *(after - 1);
        const double share = double(ns - before.ns) / double(std::max(1LL, after->ns - before.ns));
        return before.frames + share * (after->frames - before.frames);
    }

    // The tone over `length` frames from `from`: its place and its pitch.
    Heard hear(long long from, long long length) const
    {
        Heard heard;
        if (from < 0 || from + length > frames())
            return heard;
        double l2 = 0, r2 = 0;
        std::vector<double> crossings;
        double last = 0;
        for (long long i = from; i < from + length; ++i) {
            const double l = samples[std::size_t(2 * i)], r = samples[std::size_t(2 * i + 1)];
            l2 += l * l;
            r2 += r * r;
            const double m = l + r;
            if (i > from && last < 0 && m >= 0)
                crossings.push_back(double(i - 1) + (-last) / (m - last));
            last = m;
        }
        const double rms = std::sqrt((l2 + r2) / double(length));
        heard.sounding = rms > 300; // the tone is about 4000 at its peak
        heard.pan = std::atan2(std::sqrt(r2), std::sqrt(l2)) / (std::numbers::pi / 2);
        if (crossings.size() >= 2)
            heard.hz = double(crossings.size() - 1) * kRate / (crossings.back() - crossings.front());
        return heard;
    }

    // The level at `hz` over `length` frames from `from`, both sides.
    double levelAt(double hz, long long from, long long length) const
    {
        if (from < 0 || from + length > frames())
            return 0;
        double re = 0, im = 0;
        for (long long i = from; i < from + length; ++i) {
            const double m = samples[std::size_t(2 * i)] + samples[std::size_t(2 * i + 1)];
            const double a = 2 * std::numbers::pi * hz * double(i) / kRate;
            re += m * std::cos(a);
            im += m * std::sin(a);
        }
        return 2 * std::hypot(re, im) / double(length);
    }
};

bool read(const char *rawPath, const char *stampsPath, Recording &recording)
{
    std::ifstream raw(rawPath, std::ios::binary);
    std::ifstream stamps(stampsPath);
    if (!raw || !stamps)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    recording.samples.resize(bytes.size() / 4 * 2);
    std::copy_n(bytes.data(), recording.samples.size() * 2, reinterpret_cast<char *>(recording.samples.data()));
    long long byteCount = 0, ns = 0;
    while (stamps >> byteCount >> ns)
        recording.stamps.push_back({double(byteCount) / 4.0, ns});
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: ear_recording RAW STAMPS EVENTS\n");
        return 2;
    }
    Recording recording;
    if (!read(argv[1], argv[2], recording)) {
        std::fprintf(stderr, "ear_recording: cannot read the recording\n");
        return 2;
    }
    std::ifstream eventsFile(argv[3]);
    std::vector<Tick> ticks;
    long long startNs = 0, pkNs = 0;
    int pkTicks = -1;
    for (std::string line; std::getline(eventsFile, line);) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        if (what == "ball") {
            Tick t;
            words >> t.ns >> t.left >> t.top;
            ticks.push_back(t);
        } else if (what == "start") {
            words >> startNs;
        } else if (what == "pkfull") {
            words >> pkNs >> pkTicks;
        }
    }
    if (ticks.size() < 100 || startNs == 0) {
        std::printf("FAILED: ball 1 ticked %zu times (100 needed)\n", ticks.size());
        return 1;
    }
    ticks.resize(std::min<std::size_t>(ticks.size(), 200));

    // A tick is heard from a moment after it until the next: measured in
    // the last 12 ms before the next tick's sound, where the glide has come.
    // The tolerances (0.1 of the way across, 8 % in pitch) let a tick or
    // two that a busy machine delivered late with the next be heard with it.
    const auto fits = [&](double lagMs, bool print) {
        int good = 0, counted = 0;
        for (std::size_t k = 0; k + 1 < ticks.size(); ++k) {
            // The P.K. chime sounds over these, in the middle.
            if (pkNs && ticks[k].ns >= pkNs - 20'000'000 && ticks[k].ns <= pkNs + 220'000'000)
                continue;
            const long long lag = static_cast<long long>(lagMs * 1e6);
            const double to = recording.frameAt(ticks[k + 1].ns + lag);
            const long long length = 529; // 12 ms
            const Heard heard = recording.hear(static_cast<long long>(to) - length, length);
            ++counted;
            const double pan = expectedPan(ticks[k].left), hz = expectedHz(ticks[k].top);
            const bool ok = heard.sounding && std::abs(heard.pan - pan) < 0.1 && std::abs(heard.hz / hz - 1) < 0.08;
            good += ok ? 1 : 0;
            if (print && (k < 3 || k % 10 == 0))
                std::printf("tick %3zu Left %5d Top %5d: expected pan %.2f %4.0f Hz, heard %s pan %.2f %4.0f Hz\n", k,
                            ticks[k].left, ticks[k].top, pan, hz, heard.sounding ? "tone" : "nothing", heard.pan,
                            heard.hz);
        }
        return counted ? double(good) / counted : 0.0;
    };
    double bestLag = 0, bestFit = -1;
    for (double lag = 0; lag <= 400; lag += 2) {
        const double fit = fits(lag, false);
        if (fit > bestFit) {
            bestFit = fit;
            bestLag = lag;
        }
    }
    std::printf("delay through the server %.0f ms: %.0f%% of ball 1's ticks heard where and as high as it was\n",
                bestLag, bestFit * 100);
    fits(bestLag, true);
    bool passed = true;
    if (bestFit < 0.8) {
        std::printf("FAILED: fewer than 80%% of the ticks heard as the ball was\n");
        passed = false;
    }

    const long long lag = static_cast<long long>(bestLag * 1e6);
    const auto heardAfter = [&](std::size_t k) {
        const double to = recording.frameAt(ticks[k + 1].ns + lag);
        return recording.hear(static_cast<long long>(to) - 529, 529);
    };
    // Level 1: ball 1 starts at the far left going right and up.
    const Heard first = heardAfter(1);
    std::size_t across = 1;
    while (across + 2 < ticks.size() && ticks[across + 1].left > ticks[across].left)
        ++across;
    const Heard right = heardAfter(across);
    std::printf("at first pan %.2f; after %zu ticks to the right (Left %d) pan %.2f\n", first.pan, across,
                ticks[across].left, right.pan);
    if (!first.sounding || first.pan > 0.2) {
        std::printf("FAILED: the tone is not on the left at first\n");
        passed = false;
    }
    if (!right.sounding || right.pan - first.pan < 0.6) {
        std::printf("FAILED: the tone does not move right with the ball\n");
        passed = false;
    }
    // The longest run of ticks coming down, away from the chime.
    std::size_t runFrom = 0, runLength = 0;
    for (std::size_t k = 1; k + 1 < ticks.size();) {
        std::size_t j = k;
        while (j + 2 < ticks.size() && ticks[j + 1].top > ticks[j].top)
            ++j;
        if (j - k > runLength) {
            runFrom = k;
            runLength = j - k;
        }
        k = j + 1;
    }
    const Heard high = heardAfter(runFrom + 1), low = heardAfter(runFrom + runLength);
    std::printf("coming down from Top %d to %d: %.0f Hz to %.0f Hz\n", ticks[runFrom + 1].top,
                ticks[runFrom + runLength].top, high.hz, low.hz);
    if (runLength < 20 || !high.sounding || !low.sounding || low.hz < high.hz * 1.5) {
        std::printf("FAILED: the pitch does not rise as the ball comes down\n");
        passed = false;
    }

    // The chime: P.K. full about 50 ticks after the start (2500 in steps
    // of 50), heard then at 2637 Hz.
    if (pkTicks < 45 || pkTicks > 55) {
        std::printf("FAILED: P.K. became full %d ticks after the start\n", pkTicks);
        passed = false;
    } else {
        const auto at = static_cast<long long>(recording.frameAt(pkNs + lag));
        const long long length = 1323; // 30 ms
        const double before = recording.levelAt(2637, at - 4 * length, length);
        double chime = 0;
        for (long long from = at - length; from < at + 3 * length; from += length / 3)
            chime = std::max(chime, recording.levelAt(2637, from, length));
        std::printf("P.K. full after %d ticks: 2637 Hz at %.0f, before it %.0f\n", pkTicks, chime, before);
        if (chime < 2000 || chime < 10 * before) {
            std::printf("FAILED: no P.K. chime when the gauge became full\n");
            passed = false;
        }
    }
    return passed ? 0 : 1;
}
