// The ear player: plays level 1 hearing only the game's sound.
//
//   parec --raw --format=float32le --channels=2 --rate=48000 -d SINK.monitor | ear_player [--dry-run] [--seconds N]
//
// It reads the sink's monitor from standard input as it comes, follows
// ball 1 by its tone (Left from the pan, Top from the pitch), hears the
// P.K. and DEL chimes, and presses D (屈折) and E (消去) with xdotool, on
// the window that has the keyboard. It says what it heard and did on
// standard output, a line each, and ends once the tone has stopped after
// playing, or after --seconds (90). --dry-run presses nothing.
//
// Its plan: the ball's path is fixed between walls, so from the two phases
// heard it sees when the ball would meet the examinee and presses 屈折
// early, at a moment when the press keeps the ball clear wherever within
// the lag of its ear and its hand the press lands. That lag it learns
// first with P (pause), pressed early in the level and again once the tone
// has stopped: the pause stops the tone by the same way from key to ear as
// a deflect turns it. Each press of D then says again when it landed (the
// turn heard afterwards), and the lag kept is the span of all of them.

#include "tests/ear_course.h"
#include "tests/ear_listener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern char **environ;

namespace {

using namespace ear;

bool dryRun = false;

void press(const char *key)
{
    if (dryRun)
        return;
    const char *argv[] = {"xdotool", "key", key, nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, const_cast<char **>(argv), environ) != 0)
        std::printf("cannot start xdotool: %s\n", std::strerror(errno));
}

void reap()
{
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

double wrapNear(double value, double period) // into (-period/2, period/2]
{
    value = std::fmod(value, period);
    if (value > period / 2)
        value -= period;
    if (value <= -period / 2)
        value += period;
    return value;
}

struct PressMade {
    double tick;  // the heard clock when pressed
    double phase; // ball 1's horizontal phase heard then
    std::vector<double> landings;
    bool settled = false;
};

class Player {
public:
    explicit Player(double seconds) : limit(seconds * kTicksPerSecond) {}

    void feed(const float *frames, std::size_t count)
    {
        listener.feed(frames, count);
        pending += count;
        while (pending >= kStep) {
            pending -= kStep;
            think();
        }
    }

    bool over() const { return ended || listener.now() > limit; }

    void summary() const
    {
        std::printf("summary: tone %.2f s, %d presses of 屈折 (%d landed), erase %s\n",
                    toneStart < 0 ? 0.0 : (lastTone - toneStart) / kTicksPerSecond, presses, landed,
                    erasePresses ? "pressed" : "never pressed");
    }

private:
    static constexpr std::size_t kStep = 240; // think every 5 ms of sound

    double seconds(double tick) const { return toneStart < 0 ? 0 : (tick - toneStart) / kTicksPerSecond; }

    void erase(const char *why, double tick)
    {
        press("e");
        ++erasePresses;
        lastErase = tick;
        std::printf("%7.3f s: E (%s)\n", seconds(tick), why);
    }

    // The pause, pressed at `pausedAt` (the clock of the sound heard then):
    // the tone stops a lag later, and P again lets the ball go on.
    enum class Pause { NotYet, Asked, Heard, Over };

    // True while the pause's measure is under way (nothing else to do).
    bool measurePause(double now)
    {
        switch (pause) {
        case Pause::NotYet:
            if (toneStart < 0 || now - toneStart < 16)
                return false;
            press("p");
            pause = Pause::Asked;
            pausedAt = now;
            std::printf("%7.3f s: P, to time the way from key to ear\n", seconds(now));
            return true;
        case Pause::Asked:
            if (listener.toneOn(2)) {
                if (now - pausedAt > 60) {
                    std::printf("%7.3f s: the tone did not stop for P\n", seconds(now));
                    pause = Pause::Over;
                }
                return true;
            }
            pauseLag = lastTone - pausedAt;
            stoppedAt = lastTone;
            std::printf("%7.3f s: the tone stopped %.1f ticks after P; P again\n", seconds(now), pauseLag);
            press("p");
            pause = Pause::Heard;
            resumedAt = now;
            return true;
        case Pause::Heard:
            if (!listener.toneOn(1)) {
                if (now - resumedAt > 120) {
                    std::printf("%7.3f s: the tone did not come back\n", seconds(now));
                    ended = true;
                }
                return true;
            }
            std::printf("%7.3f s: the tone is back\n", seconds(now));
            pause = Pause::Over;
            pausedFor = listener.readings().back().tick - stoppedAt;
            // A deflect turns the ball at the next tick, heard after its glide.
            earliestLanding = pauseLag;
            latestLanding = pauseLag + 2;
            return false;
        case Pause::Over:
            return false;
        }
        return false;
    }

    void think()
    {
        if (ended)
            return;
        const double now = listener.now();
        for (const ChimeHeard &c : listener.takeChimes()) {
            if (c.chime == Chime::PkFull) {
                std::printf("%7.3f s: P.K. chime\n", seconds(c.tick));
                if (toneStart >= 0)
                    pkFull = true;
            } else {
                std::printf("%7.3f s: DEL chime\n", seconds(c.tick));
                if (toneStart >= 0)
                    erase("DEL chime", now);
            }
        }
        const std::deque<Reading> &heard = listener.readings();
        if (listener.toneOn()) {
            lastTone = heard.back().tick;
            if (toneStart < 0) {
                toneStart = heard.back().tick;
                std::printf("  0.000 s: ball 1's tone, Left %.0f Top %.0f, at %.1f dBFS (RMS)\n", heard.back().left,
                            heard.back().top, 20 * std::log10(heard.back().level));
            }
        }
        if (measurePause(now))
            return;
        if (!listener.toneOn()) {
            if (toneStart >= 0 && now - lastTone > 32) {
                std::printf("%7.3f s: the tone stopped\n", seconds(lastTone));
                ended = true;
            }
            return;
        }
        const double at = heard.back().tick;
        const auto across = fitPhase(kAcross, heard, at - 6, at, true);
        const auto down = fitPhase(kDown, heard, at - 6, at, false);
        if (!across || !down || across->residual > 150 || down->residual > 150)
            return;
        learnLanding(at, across->phase);
        if (!pkFull && made && made->settled && !made->landings.empty()
            && at - made->tick > landingAt() + kPkFillTicks + 10) {
            pkFull = true;
            std::printf("%7.3f s: P.K. full by the count (no chime heard)\n", seconds(at));
        }
        // DEL is erasable after 626 ticks of full P.K., the first 49 of each
        // refill after a deflect not counted: pressed by that count, should
        // its chime go unheard.
        const double expectedErase = toneStart + pausedFor + 675 + 49.0 * landed + 24;
        if (at > expectedErase && at - lastErase > 64)
            erase("DEL full by the count", at);
        if (!pkFull)
            return;
        const BallPhase ball{kAcross.wrap(static_cast<int>(std::lround(across->phase))),
                             kDown.wrap(static_cast<int>(std::lround(down->phase)))};
        DeflectPlan plan;
        bool go = false;
        if (calibrated()) {
            plan.earliest = std::max(1, static_cast<int>(std::floor(earliestLanding)) - 2);
            plan.latest = static_cast<int>(std::ceil(latestLanding)) + 3;
            plan.safeAfter = kPkFillTicks + plan.latest + 1;
            go = plan.pressNow(ball);
        } else {
            plan.earliest = 1;
            plan.latest = 20;
            plan.safeAfter = kPkFillTicks + plan.latest + 1;
            go = plan.safeShare(ball) >= 1.0 || plan.pressNow(ball);
        }
        if (!go)
            return;
        press("d");
        ++presses;
        pkFull = false;
        made = PressMade{at, across->phase, {}, false};
        const std::optional<int> hit = firstHit(ball, 200);
        std::printf("%7.3f s: D at Left %d Top %d (%s), the ball would meet the examinee in %s ticks;"
                    " landing expected %d..%d ticks on\n",
                    seconds(at), ball.left(), ball.top(), ball.across < kAcross.steps ? "rightwards" : "leftwards",
                    hit ? std::to_string(*hit).c_str() : "over 200", plan.earliest, plan.latest);
    }

    // After a press, the horizontal phase heard says when it landed: a turn
    // at `landing` ticks after the press puts the phase at
    // 2N - (pressed + landing) + (age - landing).
    void learnLanding(double at, double phase)
    {
        if (!made || made->settled)
            return;
        const double age = at - made->tick;
        if (age < 28)
            return;
        const double period = kAcross.period();
        if (age <= 44) {
            const double unturned = wrapNear(phase - (made->phase + age), period);
            if (std::abs(unturned) < 1.5)
                return; // no turn (yet) to count
            double twice = std::fmod(period - made->phase + age - phase, period);
            if (twice < 0)
                twice += period;
            made->landings.push_back(twice / 2);
            return;
        }
        made->settled = true;
        if (made->landings.empty()) {
            std::printf("%7.3f s: that D did not turn the ball\n", seconds(at));
            pkFull = true;
            return;
        }
        std::vector<double> l = made->landings;
        std::nth_element(l.begin(), l.begin() + l.size() / 2, l.end());
        const double landing = l[l.size() / 2];
        ++landed;
        if (landing > 30) {
            std::printf("%7.3f s: that D landed, the turn not placed (%.1f ticks)\n", seconds(at), landing);
            return;
        }
        earliestLanding = calibrated() ? std::min(earliestLanding, landing) : landing;
        latestLanding = calibrated() ? std::max(latestLanding, landing) : landing;
        if (pauseLag > 0 && landings.empty()) // the turns tell the lag better than the pause
            earliestLanding = latestLanding = landing;
        landings.push_back(landing);
        std::printf("%7.3f s: that D landed %.1f ticks after it (so far %.1f .. %.1f)\n", seconds(at), landing,
                    earliestLanding, latestLanding);
    }

    bool calibrated() const { return !landings.empty() || pauseLag > 0; }
    double landingAt() const { return calibrated() ? latestLanding : 20; }

    Listener listener;
    double limit;
    std::size_t pending = 0;
    double toneStart = -1;
    double lastTone = -1;
    bool ended = false;
    bool pkFull = false;
    std::optional<PressMade> made;
    std::vector<double> landings;
    double earliestLanding = 0, latestLanding = 0;
    Pause pause = Pause::NotYet;
    double pausedAt = 0, resumedAt = 0, pauseLag = 0;
    double stoppedAt = 0;
    double pausedFor = 0; // ticks of the sound the ball stood still
    int presses = 0;
    int landed = 0;
    int erasePresses = 0;
    double lastErase = -1e9;
};

} // namespace

int main(int argc, char **argv)
{
    double seconds = 90;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dry-run") == 0)
            dryRun = true;
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else {
            std::fprintf(stderr, "usage: ear_player [--dry-run] [--seconds N] < float32 stereo 48 kHz\n");
            return 2;
        }
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Player player(seconds);
    std::vector<float> buffer(2 * 480);
    std::size_t have = 0; // bytes
    while (!player.over()) {
        auto *bytes = reinterpret_cast<char *>(buffer.data());
        const ssize_t got = read(0, bytes + have, buffer.size() * sizeof(float) - have);
        if (got <= 0)
            break;
        have += static_cast<std::size_t>(got);
        const std::size_t frames = have / (2 * sizeof(float));
        player.feed(buffer.data(), frames);
        const std::size_t used = frames * 2 * sizeof(float);
        std::memmove(bytes, bytes + used, have - used);
        have -= used;
        reap();
    }
    player.summary();
    reap();
    return 0;
}
