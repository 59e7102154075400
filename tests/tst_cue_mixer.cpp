// The cue player's sound path without a sound server: cue files decoded to
// the mix format, and the mixer that plays the cues into one stream
// (restart from the beginning, cues heard together, tails played whole,
// plays that fell behind a stalled server dropped).

#include "sound/cue_mixer.h"
#include "sound/cue_pcm.h"
#include "tests/wav_bytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

using namespace wavbytes;
using sound::CueMixer;
using sound::CuePcm;
using Clock = std::chrono::steady_clock;

namespace {

Clock::time_point fakeNow{};
Clock::time_point readFakeClock() { return fakeNow; }

// A cue of `frames` frames whose left and right samples count up from
// `first` (right = -left), so a test can tell which frame it hears.
CuePcm ramp(int frames, int first)
{
    CuePcm pcm;
    for (int i = 0; i < frames; ++i) {
        pcm.samples.push_back(std::int16_t(first + i));
        pcm.samples.push_back(std::int16_t(-(first + i)));
    }
    return pcm;
}

CuePcm constant(int frames, std::int16_t value)
{
    CuePcm pcm;
    pcm.samples.assign(std::size_t(frames) * sound::kMixChannels, value);
    return pcm;
}

// Pulls `frames` frames as the audio output does.
std::vector<std::int16_t> pull(CueMixer &mixer, int frames)
{
    std::vector<std::int16_t> out(std::size_t(frames) * sound::kMixChannels, 12345);
    const qint64 got = mixer.read(reinterpret_cast<char *>(out.data()), frames * sound::kMixFrameBytes);
    if (got != frames * sound::kMixFrameBytes)
        qFatal("the mixer gave %lld bytes for %d frames", static_cast<long long>(got), frames);
    return out;
}

std::int16_t leftOf(const std::vector<std::int16_t> &out, int frame) { return out[std::size_t(frame) * 2]; }
std::int16_t rightOf(const std::vector<std::int16_t> &out, int frame) { return out[std::size_t(frame) * 2 + 1]; }

} // namespace

class TestCueMixer : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    CueMixer *makeMixer()
    {
        auto *mixer = new CueMixer(this);
        mixer->setClock(&readFakeClock);
        return mixer;
    }

    QString writeWave(const QByteArray &bytes)
    {
        static int n = 0;
        const QString path = m_dir.filePath(QStringLiteral("cue%1.wav").arg(++n));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void init() { fakeNow = Clock::time_point(std::chrono::seconds(100)); }

    // Each format the check passes sounds alike after decoding: the same
    // square wave on both sides, at the mix rate.
    void decodesToTheMixFormat_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::newRow("16-bit mono at the mix rate") << 16 << 1 << 44100;
        QTest::newRow("16-bit stereo") << 16 << 2 << 44100;
        QTest::newRow("8-bit mono") << 8 << 1 << 44100;
        QTest::newRow("16-bit mono at half the rate") << 16 << 1 << 22050;
        QTest::newRow("8-bit stereo at 11025 Hz") << 8 << 2 << 11025;
    }
    void decodesToTheMixFormat()
    {
        QFETCH(int, bits);
        QFETCH(int, channels);
        QFETCH(int, rate);
        const Format format = Format{}.withBits(quint16(bits)).withChannels(quint16(channels)).withRate(quint32(rate));
        const int fileFrames = 400;
        const auto pcm = sound::decodeCueFile(writeWave(pcmWave(format, fileFrames)));
        QVERIFY(pcm);
        const int scale = sound::kMixRate / rate;
        QCOMPARE(pcm->frames(), qint64(fileFrames) * scale);
        // The file's square wave: 50 frames low (-2000, or 0x70 at 8 bits),
        // 50 high. Away from its edges both sides hold the file's value.
        const int low = bits == 8 ? (0x70 - 128) * 256 : -2000;
        const int high = bits == 8 ? (0x90 - 128) * 256 : 2000;
        for (const auto &[fileFrame, value] : {std::pair{25, low}, std::pair{75, high}, std::pair{325, low}}) {
            const std::size_t at = std::size_t(fileFrame * scale) * 2;
            QCOMPARE(int(pcm->samples[at]), value);
            QCOMPARE(int(pcm->samples[at + 1]), value);
        }
    }

    void refusesWhatTheCheckRefuses()
    {
        QString why;
        QVERIFY(!sound::decodeCueFile(writeWave(pcmWave(Format{}.withBits(24))), &why));
        QVERIFY2(why.contains(QStringLiteral("24-bit")), qPrintable(why));
        QVERIFY(!sound::decodeCueFile(m_dir.filePath(QStringLiteral("missing.wav")), &why));
    }

    void silentUntilACueStarts()
    {
        CueMixer *mixer = makeMixer();
        mixer->setCue(0, ramp(100, 1));
        const auto out = pull(*mixer, 64);
        QVERIFY(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0; }));
        QVERIFY(!mixer->sounding());
    }

    // A cue plays its frames in order, to its last one, then silence.
    void playsTheWholeCueOnce()
    {
        CueMixer *mixer = makeMixer();
        mixer->setCue(2, ramp(100, 1));
        mixer->start(2, fakeNow);
        QVERIFY(mixer->sounding());
        auto out = pull(*mixer, 60);
        QCOMPARE(leftOf(out, 0), 1);
        QCOMPARE(rightOf(out, 0), -1);
        QCOMPARE(leftOf(out, 59), 60);
        out = pull(*mixer, 60);
        QCOMPARE(leftOf(out, 39), 100);
        QCOMPARE(leftOf(out, 40), 0);
        QVERIFY(!mixer->sounding());
        QCOMPARE(mixer->dropped(), 0);
    }


    // A file's trailing dither is not part of the cue: the cue ends, and
    // the mixer stops sounding, with its last audible frame. Quiet frames
    // inside the cue stay, and so does a tail loud enough to hear.
    void endsWithItsLastAudibleFrame_data()
    {
        QTest::addColumn<int>("tailValue");
        QTest::addColumn<int>("framesHeard");
        QTest::newRow("dither of one") << 1 << 100;
        QTest::newRow("at the hearing floor") << 4 << 100;
        QTest::newRow("a faint tail that is heard") << 5 << 150;
    }
    void endsWithItsLastAudibleFrame()
    {
        QFETCH(int, tailValue);
        QFETCH(int, framesHeard);
        CuePcm pcm = ramp(100, 1); // starts with frames as quiet as dither
        for (int i = 0; i < 50; ++i) {
            pcm.samples.push_back(std::int16_t(i % 2 ? tailValue : -tailValue));
            pcm.samples.push_back(0);
        }
        CueMixer *mixer = makeMixer();
        mixer->setCue(1, pcm);
        mixer->start(1, fakeNow);
        const auto out = pull(*mixer, framesHeard - 1);
        QCOMPARE(leftOf(out, 0), 1);
        QCOMPARE(leftOf(out, 98), 99);
        QVERIFY(mixer->sounding());
        pull(*mixer, 1);
        QVERIFY(!mixer->sounding());
        QCOMPARE(pull(*mixer, 1).front(), 0);
    }
    // Played again while it sounds, a cue starts over from its beginning.
    void restartsFromTheBeginning()
    {
        CueMixer *mixer = makeMixer();
        mixer->setCue(0, ramp(100, 1));
        mixer->start(0, fakeNow);
        pull(*mixer, 70);
        mixer->start(0, fakeNow);
        const auto out = pull(*mixer, 10);
        QCOMPARE(leftOf(out, 0), 1);
        QCOMPARE(leftOf(out, 9), 10);
    }

    // Two cues at once are both heard; a sum beyond 16 bits is clipped,
    // not wrapped round.
    void mixesCuesTogether()
    {
        CueMixer *mixer = makeMixer();
        mixer->setCue(0, constant(50, 1000));
        mixer->setCue(1, constant(50, 20000));
        mixer->setCue(2, constant(50, 20000));
        mixer->start(0, fakeNow);
        mixer->start(1, fakeNow);
        auto out = pull(*mixer, 10);
        QCOMPARE(leftOf(out, 5), 21000);
        mixer->start(2, fakeNow);
        out = pull(*mixer, 10);
        QCOMPARE(leftOf(out, 5), 32767);
        mixer->setCue(0, constant(50, -30000));
        mixer->setCue(1, constant(50, -30000));
        mixer->start(0, fakeNow);
        mixer->start(1, fakeNow);
        mixer->start(2, fakeNow);
        out = pull(*mixer, 10);
        QCOMPARE(leftOf(out, 0), -32768); // -40000, whichever voice comes first
    }

    // The player's volume scales the mix, the clipping coming after it: five
    // steps, five levels.
    void volumeScalesTheMix_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("oneCue");
        QTest::addColumn<int>("allThree"); // 50000 before the volume
        QTest::newRow("100 %") << 100 << 10000 << 32767;
        QTest::newRow("80 %") << 80 << 8000 << 32767;
        QTest::newRow("60 %") << 60 << 6000 << 30000;
        QTest::newRow("40 %") << 40 << 4000 << 20000;
        QTest::newRow("20 %") << 20 << 2000 << 10000;
    }

    void volumeScalesTheMix()
    {
        QFETCH(int, percent);
        QFETCH(int, oneCue);
        QFETCH(int, allThree);
        CueMixer *mixer = makeMixer();
        mixer->setVolume(percent);
        mixer->setCue(0, constant(50, 10000));
        mixer->setCue(1, constant(50, 20000));
        mixer->setCue(2, constant(50, 20000));
        mixer->start(0, fakeNow);
        QCOMPARE(int(leftOf(pull(*mixer, 10), 5)), oneCue);
        mixer->start(1, fakeNow);
        mixer->start(2, fakeNow);
        QCOMPARE(int(rightOf(pull(*mixer, 10), 5)), allThree);
    }

    // The output could not take sound for a while (a stalled server): a cue
    // that has fallen too far behind is dropped, not heard late; one only
    // a little behind still plays.
    void dropsCuesThatFellBehind()
    {
        CueMixer *mixer = makeMixer();
        mixer->setCue(0, ramp(44100, 1));
        mixer->setCue(1, ramp(100, 1));
        mixer->start(0, fakeNow);
        mixer->start(1, fakeNow);
        fakeNow += CueMixer::kMaxLag - std::chrono::milliseconds(50);
        auto out = pull(*mixer, 10);
        QCOMPARE(leftOf(out, 0), 1 + 1);
        QCOMPARE(mixer->dropped(), 0);

        // Stalled: both cues are 10 frames into their sound but far past
        // where they should be by now.
        fakeNow += std::chrono::seconds(40);
        out = pull(*mixer, 10);
        QCOMPARE(leftOf(out, 0), 0);
        QCOMPARE(mixer->dropped(), 2);
        QVERIFY(!mixer->sounding());

        // After the stall a new play is heard at once.
        mixer->start(1, fakeNow);
        out = pull(*mixer, 10);
        QCOMPARE(leftOf(out, 0), 1);
    }
};

QTEST_GUILESS_MAIN(TestCueMixer)
#include "tst_cue_mixer.moc"
