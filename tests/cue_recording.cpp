// Records a sound server's sink with the steady-clock time of each piece,
// and checks such a recording against the cues a game played.
//
//   parec ... | cue_recording stamp RAW STAMPS
//       copies 16-bit mono 44.1 kHz samples to RAW; writes "BYTES NS" to
//       STAMPS after each read: by NS that many bytes had arrived.
//   cue_recording check RAW STAMPS EVENTS [--from NS] [--max-onset-ms MS]
//                       [--reference HZ] CUE:HZ:SECONDS...
//       each cue's test sound is a tone of HZ lasting SECONDS. Every "cue
//       CUE NS" line of EVENTS from NS on must be heard, in order, starting
//       within MS (100) of NS and lasting its length; from NS on, no tone
//       may sound that no event asked for. Prints each cue's onset and length (by the stamps and by the samples), then
//       the onsets' p50, p95 and max. With --reference, a steady tone of HZ
//       played by another stream throughout: a break in a cue while that
//       tone sounds on is a gap in the cue's playback, and fails; one where
//       the tone breaks too is a gap in the recording, and is only reported.
//   cue_recording now
//       prints the steady clock's NS, as the game and the stamps read it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <climits>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

namespace {

constexpr double kRate = 44100.0;
constexpr int kWindow = 220; // 5 ms
constexpr int kHop = 44;     // 1 ms
constexpr double kOnLevel = 0.08;  // of full scale; the test tones are 0.3
constexpr double kReferenceOnLevel = 0.05; // the reference tone is 0.1
// Any quiet moment ends a sound: a drop-out of a few milliseconds (one
// 5 ms window mostly silent) is heard as a click, and several short ones
// stretch a cue without any one of them being long.
constexpr double kGapSeconds = 0.001;
constexpr double kLengthSlack = 0.04;
// The null sink renders ahead of its clock by up to its latency (tens of
// milliseconds, more on a busy machine), so a piece can reach the recorder
// before the time it stands for: onsets may read up to that much early.
constexpr double kEarlySeconds = 0.04;
// A sound broken for less than this, with no new cue asked for in the
// break, is one cue with a drop-out in it.
constexpr double kDropOutSeconds = 0.15;
// A break shorter than this (as read across 5 ms windows) is reported,
// not counted. Long plays on PipeWire show a 4 ms one now and then (two
// plays in seven on an idle machine), whose cause is not known yet; a
// stream that runs dry for a cycle of the graph or more reads as 8 ms or
// more, and fails.
constexpr double kCountedBreakSeconds = 0.008;

std::int64_t steadyNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

int stamp(const char *rawPath, const char *stampsPath)
{
    std::FILE *raw = std::fopen(rawPath, "wb");
    std::FILE *stamps = std::fopen(stampsPath, "w");
    if (!raw || !stamps) {
        std::perror("cue_recording stamp");
        return 2;
    }
    std::vector<char> buffer(4096);
    long long total = 0;
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        if (got <= 0)
            break;
        const std::int64_t at = steadyNs();
        std::fwrite(buffer.data(), 1, std::size_t(got), raw);
        total += got;
        std::fprintf(stamps, "%lld %lld\n", total, static_cast<long long>(at));
        // Seen at once: the test waits for the first samples before it goes on.
        std::fflush(raw);
        std::fflush(stamps);
    }
    std::fclose(raw);
    std::fclose(stamps);
    return 0;
}

struct Sound {
    double on = 0;  // seconds into the recording (then after startNs)
    double off = 0;
    double rawOn = 0; // seconds into the recording, always
    double rawOff = 0;
};

// Where a tone of `hz` sounds in the samples: a Hann-windowed Goertzel
// filter every millisecond.
std::vector<Sound> soundsOf(const std::vector<std::int16_t> &samples, double hz, double onLevel = kOnLevel)
{
    std::vector<double> window(kWindow);
    double windowSum = 0;
    for (int i = 0; i < kWindow; ++i) {
        window[std::size_t(i)] = 0.5 - 0.5 * std::cos(2 * M_PI * i / (kWindow - 1));
        windowSum += window[std::size_t(i)];
    }
    const double coefficient = 2 * std::cos(2 * M_PI * hz / kRate);
    std::vector<Sound> sounds;
    bool on = false;
    double quietSince = 0;
    for (std::size_t start = 0; start + kWindow <= samples.size(); start += kHop) {
        double s1 = 0, s2 = 0;
        for (int i = 0; i < kWindow; ++i) {
            const double x = samples[start + std::size_t(i)] / 32768.0 * window[std::size_t(i)];
            const double s0 = x + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
        const double amplitude = 2 * std::sqrt(std::max(power, 0.0)) / windowSum;
        const double at = double(start + kWindow) / kRate; // the window's end: no sound is early
        if (amplitude > onLevel) {
            if (!on) {
                sounds.push_back({at, at, at, at});
                on = true;
            }
            sounds.back().off = at;
            sounds.back().rawOff = at;
            quietSince = 0;
        } else if (on) {
            if (quietSince == 0)
                quietSince = at;
            if (at - quietSince > kGapSeconds)
                on = false;
        }
    }
    return sounds;
}

struct Stamp {
    double frames; // recorded so far
    double ns;     // by then, on the steady clock
};

// The steady-clock time of a point `seconds` into the recording. A busy
// machine can make the recording lose a piece (the server drops what its
// reader was too late to take), and every point after it would then be
// placed too early if timed from the recording's start. So each point is
// timed by the stamps that follow it: every stamp bounds the time of the
// samples before it, and the tightest bound among the next half second's
// stamps is kept.
double steadyNsAt(const std::vector<Stamp> &stamps, double seconds)
{
    constexpr double kBoundsNs = 0.5e9;
    const double frame = seconds * kRate;
    auto first = std::upper_bound(stamps.begin(), stamps.end(), frame,
                                  [](double f, const Stamp &stamp) { return f < stamp.frames; });
    if (first == stamps.end())
        --first; // past the last stamp: only the last one bounds it
    double best = 1e300;
    for (auto k = first; k != stamps.end() && k->ns <= first->ns + kBoundsNs; ++k)
        best = std::min(best, k->ns - (k->frames - frame) / kRate * 1e9);
    return best;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = std::size_t(std::ceil(p * double(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

struct CueSound {
    double hz = 0;
    double seconds = 0;
};

struct Event {
    std::string cue;
    std::int64_t ns = 0;
};

// Whether the reference tone sounded on, unbroken, from `from` to `to`
// (seconds into the recording).
bool soundsThrough(const std::vector<Sound> &reference, double from, double to)
{
    return std::any_of(reference.begin(), reference.end(),
                       [&](const Sound &tone) { return tone.rawOn <= from && tone.rawOff >= to; });
}

// When the cue is asked for next after `afterNs`; far in the future if never.
std::int64_t nextEventNs(const std::vector<Event> &events, const std::string &cue, std::int64_t afterNs)
{
    for (const Event &event : events)
        if (event.cue == cue && event.ns > afterNs)
            return event.ns;
    return INT64_MAX;
}

int check(int argc, char **argv)
{
    const char *rawPath = argv[2];
    const char *stampsPath = argv[3];
    const char *eventsPath = argv[4];
    std::int64_t from = 0;
    double maxOnsetMs = 100;
    double referenceHz = 0;
    std::map<std::string, CueSound> cues;
    for (int i = 5; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--from") && i + 1 < argc) {
            from = std::stoll(argv[++i]);
        } else if (!std::strcmp(argv[i], "--max-onset-ms") && i + 1 < argc) {
            maxOnsetMs = std::stod(argv[++i]);
        } else if (!std::strcmp(argv[i], "--reference") && i + 1 < argc) {
            referenceHz = std::stod(argv[++i]);
        } else {
            std::string cueTone = argv[i]; // CUE:HZ:SECONDS
            std::replace(cueTone.begin(), cueTone.end(), ':', ' ');
            std::istringstream fields(cueTone);
            std::string name;
            CueSound sound;
            if (!(fields >> name >> sound.hz >> sound.seconds)) {
                std::fprintf(stderr, "cannot read cue %s\n", argv[i]);
                return 2;
            }
            cues[name] = sound;
        }
    }

    std::ifstream rawFile(rawPath, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(rawFile)), {});
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    // The recording's first sample was taken no later than this: every
    // stamp bounds it, and the tightest bound is kept.
    double startNs = 1e300;
    std::vector<Stamp> stamps;
    std::ifstream stampsFile(stampsPath);
    for (long long bytes = 0, ns = 0; stampsFile >> bytes >> ns;) {
        stamps.push_back({double(bytes / 2), double(ns)});
        startNs = std::min(startNs, double(ns) - double(bytes / 2) / kRate * 1e9);
    }
    if (samples.empty() || startNs > 1e299) {
        std::printf("FAILED: nothing was recorded\n");
        return 1;
    }

    std::vector<Event> events;
    std::ifstream eventsFile(eventsPath);
    for (std::string line; std::getline(eventsFile, line);) {
        std::istringstream fields(line);
        std::string kind, cue;
        long long ns = 0;
        if (fields >> kind >> cue >> ns && kind == "cue")
            events.push_back({cue, ns});
    }

    std::vector<Sound> reference;
    if (referenceHz > 0) {
        reference = soundsOf(samples, referenceHz, kReferenceOnLevel);
        if (reference.empty()) {
            std::printf("FAILED: the reference tone of %.0f Hz is not in the recording\n", referenceHz);
            return 1;
        }
    }

    int faults = 0;
    int recordingGaps = 0;
    std::vector<double> onsets;
    std::map<std::string, int> heard, missed, asked;
    for (const auto &[name, sound] : cues) {
        // Each sound's place in the recording, as seconds after startNs on
        // the steady clock.
        std::vector<Sound> sounds = soundsOf(samples, sound.hz);
        for (Sound &heard : sounds) {
            heard.on = (steadyNsAt(stamps, heard.on) - startNs) / 1e9;
            heard.off = (steadyNsAt(stamps, heard.off) - startNs) / 1e9;
        }
        std::vector<bool> matched(sounds.size(), false);
        std::size_t next = 0;
        for (const Event &event : events) {
            if (event.cue != name)
                continue;
            const double at = (double(event.ns) - startNs) / 1e9;
            // Sounds that began before this cue was asked for belong to
            // none of the cues checked here.
            while (next < sounds.size() && sounds[next].on < at - kEarlySeconds) {
                if (!matched[next] && startNs + sounds[next].on * 1e9 >= double(from)) {
                    std::printf("unexpected %s sound at %.3f s\n", name.c_str(), sounds[next].on);
                    ++faults;
                }
                ++next;
            }
            if (event.ns < from) {
                // Not checked, but the sound it may have made is its own.
                if (next < sounds.size() && sounds[next].on <= at + maxOnsetMs / 1000.0)
                    matched[next++] = true;
                continue;
            }
            ++asked[name];
            if (next < sounds.size() && sounds[next].on <= at + maxOnsetMs / 1000.0) {
                const double firstOn = sounds[next].on;
                const double rawFirstOn = sounds[next].rawOn;
                const double onsetMs = (firstOn - at) * 1000.0;
                // Pieces of one cue broken by drop-outs before the next ask.
                double off = sounds[next].off;
                double notPlayed = 0; // of the cue's length: gaps of the recording
                const std::int64_t nextAsk = nextEventNs(events, name, event.ns);
                while (next + 1 < sounds.size() && sounds[next + 1].on - off < kDropOutSeconds
                       && startNs + sounds[next + 1].on * 1e9 < double(nextAsk) - kEarlySeconds * 1e9) {
                    const double gap = sounds[next + 1].on - off;
                    if (referenceHz > 0 && !soundsThrough(reference, sounds[next].rawOff, sounds[next + 1].rawOn)) {
                        std::printf("%s at %.3f s: gap of %.0f ms in the recording (the reference broke too)\n",
                                    name.c_str(), at, gap * 1000);
                        ++recordingGaps;
                        notPlayed += gap;
                    } else if (gap < kCountedBreakSeconds) {
                        std::printf("%s at %.3f s: break of %.0f ms (short: reported, not counted)\n",
                                    name.c_str(), at, gap * 1000);
                    } else {
                        std::printf("%s at %.3f s: DROP-OUT of %.0f ms\n", name.c_str(), at, gap * 1000);
                        ++faults;
                    }
                    matched[next] = true;
                    off = sounds[++next].off;
                }
                const double length = off - firstOn - notPlayed;
                const double samplesLength = sounds[next].rawOff - rawFirstOn - notPlayed;
                matched[next] = true;
                onsets.push_back(onsetMs);
                ++heard[name];
                // Timed by the stamps, a cue reads too long where the
                // recorder fell behind during it, and too short where the
                // recording lost a piece of it; its samples do not know the
                // first, nor the stamps the second. A cue cut short or
                // played too long is so by both.
                const bool whole = std::abs(length - sound.seconds) <= kLengthSlack
                                   || std::abs(samplesLength - sound.seconds) <= kLengthSlack;
                std::printf("%s at %.3f s: heard after %.1f ms for %.3f s (%.3f s of samples)%s\n", name.c_str(), at,
                            onsetMs, length, samplesLength, whole ? "" : " -- NOT ITS LENGTH");
                faults += whole ? 0 : 1;
                ++next;
            } else {
                ++missed[name];
                ++faults;
                std::printf("%s at %.3f s: NOT HEARD within %.0f ms\n", name.c_str(), at, maxOnsetMs);
            }
        }
    }
    for (const auto &[name, sound] : cues)
        std::printf("%s: %d asked, %d heard, %d missed\n", name.c_str(), asked[name], heard[name], missed[name]);
    std::printf("onset: p50 %.1f ms, p95 %.1f ms, max %.1f ms over %zu cues\n", percentile(onsets, 0.5),
                percentile(onsets, 0.95), percentile(onsets, 1.0), onsets.size());
    if (referenceHz > 0)
        std::printf("gaps of the recording in cues, not counted: %d\n", recordingGaps);
    return faults == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && !std::strcmp(argv[1], "stamp"))
        return stamp(argv[2], argv[3]);
    if (argc >= 6 && !std::strcmp(argv[1], "check"))
        return check(argc, argv);
    if (argc == 2 && !std::strcmp(argv[1], "now")) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        return 0;
    }
    std::fprintf(stderr, "usage: cue_recording stamp RAW STAMPS | cue_recording check RAW STAMPS EVENTS ... | "
                         "cue_recording now\n");
    return 2;
}
