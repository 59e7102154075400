// Playing by ear as it is synthesised, without a sound server: each
// ball's tone where its place puts it between the speakers and at the
// pitch its height gives, gliding to a new place without a click, fading
// out within 30 ms; the gauges' chimes at their pitches; and the mix of
// tones, chimes and a loud cue staying under full scale.

#include "sound/cue_mixer.h"
#include "sound/ear_voices.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using sound::BallTone;
using sound::Chime;
using sound::CueMixer;
using sound::CuePcm;

Q_DECLARE_METATYPE(Chime)

namespace {

constexpr int kRate = sound::kMixRate;

int framesOf(double seconds)
{
    return static_cast<int>(std::lround(seconds * kRate));
}

std::vector<int> render(BallTone &tone, int frames)
{
    std::vector<int> mix(std::size_t(frames) * 2, 0);
    tone.addTo(mix.data(), frames);
    return mix;
}

// As the game tells it: the ball's place again at each of its ticks (64 a
// second).
std::vector<int> renderTicking(BallTone &tone, sound::BallPlace place, int frames)
{
    std::vector<int> mix(std::size_t(frames) * 2, 0);
    constexpr int kTick = kRate / 64;
    for (int from = 0; from < frames; from += kTick) {
        tone.moveTo(place);
        tone.addTo(mix.data() + 2 * from, std::min(kTick, frames - from));
    }
    return mix;
}

struct Measured {
    double left = 0;  // RMS of each side
    double right = 0;
    double hz = 0;    // by the zero crossings of the sum
};

// One side of interleaved samples, or their sum (`side` -1).
template <typename Sample>
Measured measure(const std::vector<Sample> &mix, int from, int frames)
{
    Measured m;
    double l2 = 0, r2 = 0, last = 0;
    double first = -1, latest = -1;
    int crossings = 0;
    for (int i = from; i < from + frames; ++i) {
        const double l = mix[std::size_t(2 * i)], r = mix[std::size_t(2 * i + 1)];
        l2 += l * l;
        r2 += r * r;
        const double sum = l + r;
        if (i > from && last < 0 && sum >= 0) {
            const double at = (i - 1) + (-last) / (sum - last);
            if (first < 0)
                first = at;
            latest = at;
            ++crossings;
        }
        last = sum;
    }
    m.left = std::sqrt(l2 / frames);
    m.right = std::sqrt(r2 / frames);
    if (crossings >= 2)
        m.hz = (crossings - 1) * double(kRate) / (latest - first);
    return m;
}

// The largest step between two frames on either side: a click is a step
// far larger than a tone at its level and pitch makes.
template <typename Sample>
int largestStep(const std::vector<Sample> &mix, int from = 0)
{
    int largest = 0;
    for (std::size_t i = std::size_t(from) * 2 + 2; i < mix.size(); ++i)
        largest = std::max(largest, std::abs(int(mix[i]) - int(mix[i - 2])));
    return largest;
}

// The most a sine of `hz` at the tone's level moves in one frame.
double sineStep(double hz)
{
    return 2 * std::numbers::pi * hz / kRate * BallTone::kLevel * 32767;
}

std::vector<std::int16_t> pull(CueMixer &mixer, int frames)
{
    std::vector<std::int16_t> out(std::size_t(frames) * 2);
    mixer.read(reinterpret_cast<char *>(out.data()), qint64(out.size() * sizeof(std::int16_t)));
    return out;
}

// A cue file at full scale: a square wave of 30000.
CuePcm loudCue(int frames)
{
    CuePcm pcm;
    for (int i = 0; i < frames; ++i) {
        const std::int16_t s = (i / 50) % 2 ? 30000 : -30000;
        pcm.samples.push_back(s);
        pcm.samples.push_back(s);
    }
    return pcm;
}

} // namespace

class EarVoices : public QObject {
    Q_OBJECT

private slots:
    void toneIsWhereAndAsHighAsTheBall_data()
    {
        QTest::addColumn<int>("ball");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<double>("pan");
        QTest::addColumn<double>("hz");
        QTest::newRow("ball 1 top left") << 0 << -100 << -60 << 0.0 << 220.0;
        QTest::newRow("ball 1 start") << 0 << 0 << 3840 << 100.0 / 4400 << 220.0 * std::pow(4.0, 3900.0 / 4100);
        QTest::newRow("ball 1 middle") << 0 << 2100 << 1990 << 0.5 << 440.0;
        QTest::newRow("ball 1 bottom right") << 0 << 4300 << 4040 << 1.0 << 880.0;
        QTest::newRow("ball 1 beyond the right") << 0 << 4900 << 4040 << 1.0 << 880.0;
        QTest::newRow("ball 2 top left") << 1 << -20 << -60 << 0.0 << 330.0;
        QTest::newRow("ball 2 start") << 1 << 4080 << 3840 << 4100.0 / 4300 << 330.0 * std::pow(4.0, 3900.0 / 4100);
        QTest::newRow("ball 2 bottom right") << 1 << 4280 << 4040 << 1.0 << 1320.0;
    }

    void toneIsWhereAndAsHighAsTheBall()
    {
        QFETCH(int, ball);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(double, pan);
        QFETCH(double, hz);
        QCOMPARE(sound::ballPan(std::size_t(ball), left), pan);
        QVERIFY(std::abs(sound::ballFrequency(std::size_t(ball), top) / hz - 1) < 1e-9);

        BallTone tone(static_cast<std::size_t>(ball));
        const int settle = framesOf(0.05);
        const std::vector<int> mix = renderTicking(tone, {left, top}, settle + kRate / 2);
        // Ball 2's tremolo: measured over whole periods of it (1/6 s).
        const Measured m = measure(mix, settle, kRate / 3);
        QVERIFY2(std::abs(m.hz / hz - 1) < 0.003, qPrintable(QString("%1 Hz, not %2").arg(m.hz).arg(hz)));
        // Equal power: as loud wherever it is, each side as the law says.
        const double level = std::hypot(m.left, m.right);
        const double d = BallTone::kTremoloDepth / 2;
        const double expectedLevel = BallTone::kLevel * 32767 / std::sqrt(2.0)
                                     * (ball == 1 ? std::sqrt((1 - d) * (1 - d) + d * d / 2) : 1.0);
        QVERIFY2(std::abs(level / expectedLevel - 1) < 0.03, qPrintable(QString("level %1").arg(level)));
        const double heardPan = std::atan2(m.right, m.left) / (std::numbers::pi / 2);
        QVERIFY2(std::abs(heardPan - pan) < 0.005, qPrintable(QString("pan %1, not %2").arg(heardPan).arg(pan)));
    }

    void toneGlidesToANewPlaceWithoutAClick()
    {
        BallTone tone(0);
        tone.moveTo({-100, -60}); // far left, lowest
        std::vector<int> mix = render(tone, framesOf(0.1));
        tone.moveTo({4300, 4040}); // far right, two octaves up
        const std::vector<int> after = render(tone, framesOf(0.1));
        mix.insert(mix.end(), after.begin(), after.end());
        // Never a step larger than the highest of the two tones makes.
        QVERIFY2(largestStep(mix) < 1.1 * sineStep(880), qPrintable(QString::number(largestStep(mix))));
        // There by about 15 ms.
        BallTone again(0);
        again.moveTo({-100, -60});
        render(again, framesOf(0.05));
        again.moveTo({4300, 4040});
        render(again, framesOf(0.015));
        QVERIFY(std::abs(again.frequencyNow() / 880 - 1) < 0.05);
        QVERIFY(again.gainsNow().right > 0.95 && again.gainsNow().left < 0.05);
    }

    void toneFadesWithin30msOnStop()
    {
        BallTone tone(0);
        tone.moveTo({2100, 1990});
        std::vector<int> mix = render(tone, framesOf(0.1));
        const int stoppedAt = int(mix.size() / 2);
        tone.fadeOut();
        const std::vector<int> after = render(tone, framesOf(0.1));
        mix.insert(mix.end(), after.begin(), after.end());
        QVERIFY(largestStep(mix) < 1.1 * sineStep(440));
        const int silentFrom = stoppedAt + framesOf(0.030);
        QVERIFY(std::all_of(mix.begin() + 2 * silentFrom, mix.end(), [](int s) { return s == 0; }));
        QVERIFY(!tone.sounding());
        // Still heard just after the stop: a fade, not a cut.
        QVERIFY(measure(mix, stoppedAt, framesOf(0.005)).left > 100);
    }

    void toneNotToldOfFadesByItself()
    {
        BallTone tone(0);
        tone.moveTo({2100, 1990});
        render(tone, framesOf(BallTone::kSilentAfterSeconds - 0.01));
        QVERIFY(tone.sounding());
        render(tone, framesOf(0.05));
        QVERIFY(!tone.sounding());
    }

    void chimesRingAtTheirPitches_data()
    {
        QTest::addColumn<Chime>("chime");
        QTest::addColumn<double>("firstHz");
        QTest::addColumn<double>("firstSeconds");
        QTest::addColumn<double>("secondHz");
        QTest::newRow("P.K. full") << Chime::PkFull << 2637.0 << 0.150 << 0.0;
        QTest::newRow("DEL erasable") << Chime::DelErasable << 2093.0 << 0.100 << 3136.0;
    }

    void chimesRingAtTheirPitches()
    {
        QFETCH(Chime, chime);
        QFETCH(double, firstHz);
        QFETCH(double, firstSeconds);
        QFETCH(double, secondHz);
        const CuePcm pcm = sound::makeChime(chime);
        const double seconds = double(pcm.frames()) / kRate;
        const double expected = firstSeconds + (secondHz > 0 ? 0.100 : 0.0);
        QVERIFY2(std::abs(seconds - expected) < 0.005, qPrintable(QString::number(seconds)));
        const Measured first = measure(pcm.samples, 0, framesOf(0.04));
        QVERIFY2(std::abs(first.hz / firstHz - 1) < 0.003, qPrintable(QString::number(first.hz)));
        QCOMPARE(first.left, first.right); // in the middle
        if (secondHz > 0) {
            const Measured second = measure(pcm.samples, framesOf(firstSeconds), framesOf(0.04));
            QVERIFY2(std::abs(second.hz / secondHz - 1) < 0.003, qPrintable(QString::number(second.hz)));
        }
        // Louder than a tone in the middle, decaying to nothing heard at its end.
        const auto peak = std::abs(int(*std::max_element(pcm.samples.begin(), pcm.samples.end())));
        QVERIFY2(peak > 2 * BallTone::kLevel * 32767 / std::sqrt(2.0), qPrintable(QString::number(peak)));
        const Measured tail = measure(pcm.samples, int(pcm.frames()) - framesOf(0.005), framesOf(0.005));
        QVERIFY(tail.left < first.left / 50);
    }

    void mixOfTonesChimeAndLoudCueDoesNotClip()
    {
        CueMixer mixer;
        mixer.setCue(0, loudCue(framesOf(0.3)));
        mixer.moveBall(0, {2100, 1990});
        mixer.moveBall(1, {2080, 1990});
        mixer.start(0, std::chrono::steady_clock::now());
        mixer.startChime(Chime::PkFull, std::chrono::steady_clock::now());
        const std::vector<std::int16_t> out = pull(mixer, framesOf(0.2));
        const auto [low, high] = std::minmax_element(out.begin(), out.end());
        QVERIFY2(*high < 32767 && *low > -32767, qPrintable(QString("%1 .. %2").arg(*low).arg(*high)));
        QVERIFY(*high > 30000); // still as loud as the cue
    }

    void cueAloneIsMixedAsItWasMade()
    {
        // Nothing by ear sounds: a loud cue is not bent, a cue with no
        // place is as its file is, one placed at the left is only there.
        CueMixer mixer;
        mixer.setCue(0, loudCue(framesOf(0.05)));
        mixer.start(0, std::chrono::steady_clock::now());
        std::vector<std::int16_t> out = pull(mixer, framesOf(0.05));
        QCOMPARE(*std::max_element(out.begin(), out.end()), std::int16_t(30000));
        mixer.start(0, std::chrono::steady_clock::now(), 0.0);
        out = pull(mixer, framesOf(0.05));
        const Measured m = measure(out, 0, framesOf(0.05));
        QCOMPARE(m.right, 0.0);
        QCOMPARE(*std::max_element(out.begin(), out.end()), std::int16_t(30000));
    }

    void mixerTonesFadeWhenQuietedAndTheStreamMayRest()
    {
        CueMixer mixer;
        QVERIFY(!mixer.sounding());
        mixer.moveBall(0, {0, 3840});
        QVERIFY(mixer.sounding());
        std::vector<std::int16_t> out = pull(mixer, framesOf(0.05));
        QVERIFY(measure(out, framesOf(0.02), framesOf(0.03)).left > 1000);
        mixer.quietBall(0);
        out = pull(mixer, framesOf(0.05));
        QVERIFY(std::all_of(out.begin() + 2 * framesOf(0.03), out.end(), [](std::int16_t s) { return s == 0; }));
        QVERIFY(!mixer.sounding());
    }
};

QTEST_GUILESS_MAIN(EarVoices)
#include "tst_ear_voices.moc"
