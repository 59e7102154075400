// The ear player's ear and plan: a sound made here by the Play by ear laws
// (ball 1's tone with its glides, the two chimes) read back into Left, Top
// and the chimes; the ball's path checked against the rules; and the plan
// playing level 1 of the rules with a lagging ear and hand.

#include "tests/ear_course.h"
#include "tests/ear_listener.h"
#include "tests/exam_fixture.h"

#include <QTest>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

using namespace ear;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kToneAmplitude = 0.126; // -18 dBFS

// Sound as the game makes it: ball 1 at each tick's place, the pitch and
// the pan gliding to it over 15 ms; bells added on top.
class Synth {
public:
    std::vector<float> frames; // interleaved stereo

    void tone(const std::vector<std::pair<int, int>> &places) // one (Left, Top) a tick
    {
        const int glide = kRate * 15 / 1000;
        double fromLeft = places.front().first, fromTop = places.front().second;
        for (const auto &[left, top] : places) {
            for (int i = 0; i < static_cast<int>(kFramesPerTick); ++i) {
                const double g = std::min(1.0, static_cast<double>(i) / glide);
                const double l = fromLeft + (left - fromLeft) * g, t = fromTop + (top - fromTop) * g;
                phase += 2 * kPi * frequencyFromTop(t) / kRate;
                const double s = kToneAmplitude * (std::sin(phase) + 0.1 * std::sin(2 * phase + 0.7));
                const double pan = panFromLeft(l);
                frames.push_back(static_cast<float>(s * std::cos(pan * kPi / 2)));
                frames.push_back(static_cast<float>(s * std::sin(pan * kPi / 2)));
            }
            fromLeft = left, fromTop = top;
        }
    }

    void silence(double seconds) { frames.resize(frames.size() + 2 * static_cast<std::size_t>(seconds * kRate)); }

    // A decaying bell, centred, from `at` seconds.
    void bell(double at, double hz, double seconds, double amplitude = 0.3)
    {
        const auto start = static_cast<std::size_t>(at * kRate);
        const auto length = static_cast<std::size_t>(seconds * kRate);
        frames.resize(std::max(frames.size(), 2 * (start + length)));
        for (std::size_t i = 0; i < length; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double s = amplitude * std::exp(-t / (seconds / 3)) * std::min(1.0, t / 0.002)
                             * std::sin(2 * kPi * hz * t) / std::numbers::sqrt2;
            frames[2 * (start + i)] += static_cast<float>(s);
            frames[2 * (start + i) + 1] += static_cast<float>(s);
        }
    }

    void noise(double at, double seconds, double amplitude)
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> u(-amplitude, amplitude);
        const auto start = static_cast<std::size_t>(at * kRate);
        const auto length = static_cast<std::size_t>(seconds * kRate);
        frames.resize(std::max(frames.size(), 2 * (start + length)));
        for (std::size_t i = 0; i < 2 * length; ++i)
            frames[2 * start + i] += static_cast<float>(u(random));
    }

    double seconds() const { return static_cast<double>(frames.size()) / 2 / kRate; }

private:
    double phase = 0;
};

// Fed in pieces of the size a pipe brings.
void hear(Listener &ear, const std::vector<float> &frames, std::size_t from = 0)
{
    for (std::size_t i = from; i < frames.size() / 2; i += 441)
        ear.feed(frames.data() + 2 * i, std::min<std::size_t>(441, frames.size() / 2 - i));
}

std::vector<std::pair<int, int>> path(BallPhase b, int ticks)
{
    std::vector<std::pair<int, int>> places;
    for (int t = 0; t < ticks; ++t, b = b.after(1))
        places.push_back({b.left(), b.top()});
    return places;
}

// The phase of ball 1 in the rules' state: its place and its flags.
BallPhase phaseOf(const exam::ExamState &s)
{
    const int across = (s.ball1.left - kAcross.lo) / 100, down = (s.ball1.top - kDown.lo) / 100;
    return {s.ball1Sideways == exam::Sideways::Right ? across : kAcross.reversed(across),
            s.ball1Vertical == exam::Vertical::Down ? down : kDown.reversed(down)};
}

double circular(double a, double b, int period)
{
    double d = std::fmod(a - b, period);
    if (d > period / 2.0)
        d -= period;
    if (d < -period / 2.0)
        d += period;
    return std::abs(d);
}

} // namespace

class EarListener : public QObject {
    Q_OBJECT

private slots:
    void aSteadyToneGivesItsPlace_data();
    void aSteadyToneGivesItsPlace();
    void aMovingBallGivesItsPhases_data();
    void aMovingBallGivesItsPhases();
    void chimesAreHeardOnceAndNothingElseIsOne_data();
    void chimesAreHeardOnceAndNothingElseIsOne();
    void thePathIsTheRulesPath();
    void thePlanClearsLevelOneWithAnEarAndAHandThatLag_data();
    void thePlanClearsLevelOneWithAnEarAndAHandThatLag();
};

void EarListener::aSteadyToneGivesItsPlace_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::newRow("far left, top") << -100 << -60;
    QTest::newRow("start place") << 0 << 3840;
    QTest::newRow("over the examinee") << 2100 << 3640;
    QTest::newRow("far right, bottom") << 4300 << 4040;
    QTest::newRow("middle") << 1500 << 1940;
}

void EarListener::aSteadyToneGivesItsPlace()
{
    QFETCH(int, left);
    QFETCH(int, top);
    Synth sound;
    sound.tone(std::vector<std::pair<int, int>>(20, {left, top}));
    Listener ear;
    hear(ear, sound.frames);
    QVERIFY(ear.toneOn());
    double sumLeft = 0, sumTop = 0;
    int n = 0;
    for (const Reading &r : ear.readings())
        if (r.tick > ear.now() - 8)
            sumLeft += r.left, sumTop += r.top, ++n;
    QVERIFY(n > 20);
    QVERIFY2(std::abs(sumLeft / n - left) < 25, qPrintable(QString::number(sumLeft / n)));
    QVERIFY2(std::abs(sumTop / n - top) < 25, qPrintable(QString::number(sumTop / n)));
}

void EarListener::aMovingBallGivesItsPhases_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<bool>("chime");
    QTest::newRow("rising from the start") << 20 << false;
    QTest::newRow("just off the top wall") << 41 << false;
    QTest::newRow("just off the right wall") << 46 << false;
    QTest::newRow("coming down") << 70 << false;
    QTest::newRow("at the bottom wall") << 123 << false;
    QTest::newRow("under the P.K. chime") << 70 << true;
}

// The fit at the end of the sound is the phase of the last tick, less the
// glide's lag: within a tick of it on both axes.
void EarListener::aMovingBallGivesItsPhases()
{
    QFETCH(int, ticks);
    QFETCH(bool, chime);
    Synth sound;
    sound.tone(path(kLevelOneStart, ticks + 1));
    if (chime)
        sound.bell(sound.seconds() - 0.12, 2637, 0.15);
    Listener ear;
    hear(ear, sound.frames);
    const double at = ear.readings().back().tick;
    const auto across = fitPhase(kAcross, ear.readings(), at - 6, at, true);
    const auto down = fitPhase(kDown, ear.readings(), at - 6, at, false);
    QVERIFY(across && down);
    const BallPhase truth = kLevelOneStart.after(ticks);
    const auto report = [&] {
        return qPrintable(QStringLiteral("across %1 (true %2, residual %3), down %4 (true %5, residual %6)")
                              .arg(across->phase).arg(truth.across).arg(across->residual)
                              .arg(down->phase).arg(truth.down).arg(down->residual));
    };
    QVERIFY2(circular(across->phase, truth.across, kAcross.period()) <= 1.0, report());
    QVERIFY2(circular(down->phase, truth.down, kDown.period()) <= 1.0, report());
    QVERIFY2(across->residual < 60 && down->residual < 60, report());
}

void EarListener::chimesAreHeardOnceAndNothingElseIsOne_data()
{
    QTest::addColumn<QString>("sound");
    QTest::addColumn<int>("pk");
    QTest::addColumn<int>("del");
    QTest::newRow("P.K. bell over the tone") << "pk" << 1 << 0;
    QTest::newRow("DEL bells over the tone") << "del" << 0 << 1;
    QTest::newRow("a quieter P.K. bell") << "pk quiet" << 1 << 0;
    QTest::newRow("both, a second apart") << "pk del" << 1 << 1;
    QTest::newRow("the tone alone") << "" << 0 << 0;
    QTest::newRow("a cue's noise burst") << "noise" << 0 << 0;
    QTest::newRow("the low DEL note alone") << "low" << 0 << 0;
}

void EarListener::chimesAreHeardOnceAndNothingElseIsOne()
{
    QFETCH(QString, sound);
    QFETCH(int, pk);
    QFETCH(int, del);
    Synth s;
    s.tone(path(kLevelOneStart, 200));
    if (sound == "pk" || sound == "pk del")
        s.bell(0.5, 2637, 0.15);
    if (sound == "pk quiet")
        s.bell(0.5, 2637, 0.15, 0.1);
    if (sound == "del" || sound == "pk del" || sound == "low")
        s.bell(1.5, 2093, 0.1);
    if (sound == "del" || sound == "pk del")
        s.bell(1.6, 3136, 0.1);
    if (sound == "noise")
        s.noise(1.0, 0.1, 0.3);
    Listener ear;
    hear(ear, s.frames);
    int pkHeard = 0, delHeard = 0;
    for (const ChimeHeard &c : ear.takeChimes()) {
        (c.chime == Chime::PkFull ? pkHeard : delHeard)++;
        const double at = (c.chime == Chime::PkFull ? 0.5 : 1.6) * kTicksPerSecond;
        QVERIFY2(std::abs(c.tick - at) < 4, qPrintable(QString::number(c.tick - at)));
    }
    QCOMPARE(pkHeard, pk);
    QCOMPARE(delHeard, del);
}

// Ball 1 under the rules, deflected now and then, walks the phases the
// plan counts: each tick one on, each deflect mirrored.
void EarListener::thePathIsTheRulesPath()
{
    ExamFixture f;
    f.armLevel(1);
    BallPhase counted = phaseOf(f.s);
    QCOMPARE(counted.left(), 0);
    QCOMPARE(counted.top(), 3840);
    QCOMPARE(counted.across, kLevelOneStart.across);
    QCOMPARE(counted.down, kLevelOneStart.down);
    for (int t = 1; t < 2000 && f.s.timers[exam::TimerId::Ball1].enabled; ++t) {
        if (t % 53 == 0 && f.s.pkGauge.width >= 2500) {
            f.exam.click(exam::Control::Deflect);
            counted = counted.deflected();
        }
        f.exam.tick(exam::TimerId::Ball1);
        counted = counted.after(1);
        QCOMPARE(counted.left(), f.s.ball1.left);
        QCOMPARE(counted.top(), f.s.ball1.top);
        if (f.s.timers[exam::TimerId::Ball1].enabled)
            QCOMPARE(inHitZone(counted), false);
        else
            QVERIFY(inHitZone(counted));
    }
    QCOMPARE(*firstHit(kLevelOneStart, 300), 240);
}

void EarListener::thePlanClearsLevelOneWithAnEarAndAHandThatLag_data()
{
    QTest::addColumn<int>("ear");      // ticks the sound is behind the game
    QTest::addColumn<int>("shortest"); // and then ticks from key to game
    QTest::addColumn<int>("longest");
    QTest::addColumn<int>("slack");    // ticks the phases heard are off, at most
    QTest::addColumn<int>("clears");   // of 30 tries
    QTest::newRow("quick") << 2 << 1 << 3 << 0 << 30;
    QTest::newRow("slow ear") << 6 << 1 << 4 << 0 << 30;
    QTest::newRow("slow, jittery hand") << 3 << 2 << 7 << 0 << 30;
    // Each tick's hearing a tick off either way at random, harsher than the
    // fit over a tenth of a second ever is: now and then the plan is
    // cornered.
    QTest::newRow("noisy ear") << 4 << 1 << 3 << 1 << 28;
}

// Against the rules themselves: the player hears the ball as it was `ear`
// ticks ago, a tick off now and then, and its key lands some ticks after
// it; knowing the lag to within a few ticks, it clears level 1 every time
// with an exact ear.
void EarListener::thePlanClearsLevelOneWithAnEarAndAHandThatLag()
{
    QFETCH(int, ear);
    QFETCH(int, shortest);
    QFETCH(int, longest);
    QFETCH(int, slack);
    QFETCH(int, clears);
    std::mt19937 random(36);
    std::uniform_int_distribution<int> hand(shortest, longest), off(-slack, slack);
    DeflectPlan plan;
    plan.earliest = ear + shortest - 1;
    plan.latest = ear + longest + 1;
    plan.safeAfter = kPkFillTicks + plan.latest + 1;
    int cleared = 0;
    constexpr int kTries = 30;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        ExamFixture f;
        f.armLevel(1);
        std::vector<BallPhase> heard;
        int landsAt = -1, pkFullFor = 0, deflects = 0;
        for (int t = 1; t < 4000 && f.s.timers[exam::TimerId::Ball1].enabled; ++t) {
            if (t == landsAt && f.exam.click(exam::Control::Deflect) && f.s.pkGauge.width == 0)
                ++deflects;
            f.exam.tick(exam::TimerId::Ball1);
            pkFullFor = f.s.pkGauge.width >= 2500 ? pkFullFor + 1 : 0;
            heard.push_back(phaseOf(f.s));
            if (f.s.delGauge.width > 2500) {
                f.exam.click(exam::Control::Erase);
                break;
            }
            if (static_cast<int>(heard.size()) <= ear || t < landsAt || pkFullFor <= ear)
                continue;
            BallPhase b = heard[heard.size() - 1 - ear];
            b = {kAcross.wrap(b.across + off(random)), kDown.wrap(b.down + off(random))};
            if (plan.pressNow(b))
                landsAt = t + hand(random);
        }
        QVERIFY(deflects > 0);
        cleared += f.s.level == 2;
    }
    qInfo("%d of %d cleared", cleared, kTries);
    QVERIFY(cleared >= clears);
}

QTEST_APPLESS_MAIN(EarListener)
#include "tst_ear_listener.moc"
