// The wave file check: every kind of broken file is refused with a reason,
// and good files pass. Files the check passes are also decoded by the cue
// player's decoder, so the check and the player cannot drift apart
// unnoticed.

#include "sound/cue_pcm.h"
#include "sound/wav_check.h"
#include "tests/wav_bytes.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <cmath>

using namespace wavbytes;

namespace {

// What makeFile puts at the path. Test data carries it as an int, and checkFile casts it back, so
// the enum needs no metatype registration.
enum class Kind { Bytes, Directory, Fifo, Missing, Sparse };

// One row of the table. Its refusal decides which outcome checkFile expects, and together with the
// kind it decides whether the row is also decoded.
struct Case {
    const char *name;
    Kind kind;
    QByteArray bytes; // the file, or for Sparse its first bytes
    qint64 size;      // Sparse only: the file's full (mostly hole) size
    QString refusal;  // part of the reason; empty when the file is playable
};

// The empty refusal is what marks the row as one that must pass.
Case playable(const char *name, const QByteArray &bytes)
{
    return {name, Kind::Bytes, bytes, 0, {}};
}

// The refusal need only be a fragment of the reason, because checkFile looks for it with
// contains(). Choose one specific enough that a refusal for another cause would not match.
Case refused(const char *name, const QByteArray &bytes, const char *refusal)
{
    return {name, Kind::Bytes, bytes, 0, QString::fromUtf8(refusal)};
}

// For things that are not regular files there are no bytes to write, so the kind alone describes
// the row.
Case refusedNonFile(const char *name, Kind kind, const char *refusal)
{
    return {name, kind, {}, 0, QString::fromUtf8(refusal)};
}

QByteArray defaultCue(const char *name)
{
    // The directory macro must expand to a string literal, since it is joined to the slash at
    // compile time.
    QFile file(QStringLiteral(POMURU_SOUNDS_SOURCE_DIR "/") + QString::fromUtf8(name));
    // This runs while the table is being built, outside any test function, so a missing cue ends
    // the whole run. Going on would give an empty file and a misleading refusal.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("default cue %s missing", name);
    return file.readAll();
}

QByteArray randomBytes(int count)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator random(20261213);
    QByteArray bytes(count, '\0');
    // The bound is exclusive, so the values cover 0 to 255.
    for (char &b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

// A sparse file whose data chunk declares all of its fileSize bytes.
Case sparse(const char *name, qint64 fileSize, const char *refusal)
{
    const QByteArray fmt = fmtChunk({});
    // Taken off are the 12 bytes of RIFF header, the whole fmt chunk and the 8 bytes of data chunk
    // header. With a 16-byte fmt body that is 12 + 24 + 8 = 44, so the declared data ends exactly
    // at the end of the file. The size must leave whole frames, or the file would be refused for
    // that instead.
    const qint64 dataBytes = fileSize - 12 - fmt.size() - 8;
    // The RIFF size does not count its own 8 bytes of id and length.
    const QByteArray header = "RIFF" + le32(quint32(fileSize - 8)) + "WAVE" + fmt + "data"
                              + le32(quint32(dataBytes));
    return {name, Kind::Sparse, header, fileSize, QString::fromUtf8(refusal)};
}

// The table is built afresh for each data function. Both tests draw on it, so a new playable Bytes
// row is checked and decoded without further work.
std::vector<Case> cases()
{
    const Format mono16;
    const Format stereo16 = mono16.withChannels(2);
    const QByteArray good = pcmWave(mono16);
    // 2205 mono frames of 2 bytes each make the 4410 bytes named in the refusals below.
    const QByteArray pcm = samples(mono16, 2205); // 4410 bytes
    // The cuts follow the layout of a plain file: RIFF header to byte 12, fmt chunk to 36, data id
    // to 40, data size to 44. Keeping 30 bytes leaves 30 - 12 - 8 = 10 of the 16 fmt bytes;
    // keeping 36 ends just before the data chunk; keeping 40 lets a new data size be put in. The
    // oversized sparse file is 2 bytes over the limit, not 1, so its data is still whole 2-byte
    // frames and only the size can be the cause. An odd chunk is refused before the data but
    // passes after it.
    return {
        playable("mono 16-bit", good),
        playable("stereo 8-bit", pcmWave(mono16.withChannels(2).withBits(8).withRate(44100), 1001)),
        playable("8-bit mono, odd data size", pcmWave(mono16.withBits(8), 1001)),
        playable("fmt with a cbSize field",
                 riffWave(fmtChunk(mono16.withExtra(le16(0))) + chunk("data", pcm))),
        playable("even chunk before fmt",
                 riffWave(chunk("LIST", "INFOabcd") + fmtChunk(mono16) + chunk("data", pcm))),
        playable("chunks between fmt and data",
                 riffWave(fmtChunk(mono16) + chunk("fact", le32(2205)) + chunk("LIST", "abcd")
                          + chunk("data", pcm))),
        playable("odd chunk after data", good + chunk("id3 ", "abc")),
        playable("RIFF size of zero", "RIFF" + le32(0) + good.mid(8)),
        playable("default collision cue", defaultCue("ぶつかり.WAV")),
        playable("default erase cue", defaultCue("消去.WAV")),
        playable("default direction-change cue", defaultCue("方向変換.WAV")),
        sparse("largest allowed size", sound::kMaxCueFileBytes, ""),

        // Not files at all.
        refusedNonFile("missing", Kind::Missing, "does not exist"),
        refusedNonFile("directory", Kind::Directory, "is a directory"),
        refusedNonFile("named pipe", Kind::Fifo, "not a regular file"),
        sparse("too large", sound::kMaxCueFileBytes + 2, "more than"),

        // Cut short: these would leave the player loading forever.
        refused("empty", {}, "is empty"),
        refused("shorter than the RIFF header", good.left(10), "too short for a RIFF/WAVE header"),
        refused("truncated in the fmt chunk", good.left(30),
                "'fmt ' chunk declares 16 bytes but the file holds 10"),
        refused("truncated before the data chunk", good.left(36), "ends before a data chunk"),
        refused("truncated data", good.left(good.size() - 100),
                "data chunk declares 4410 bytes but the file holds 4310"),
        refused("data size of a stream", good.left(40) + le32(0xffffffff) + pcm, "truncated"),
        refused("chunk before data runs past the end",
                riffWave(fmtChunk(mono16) + "LIST" + le32(1000) + "abcd"),
                "'LIST' chunk declares 1000 bytes"),

        // Not a wave file.
        refused("random bytes", randomBytes(4096), "not a RIFF/WAVE file"),
        refused("RIFF but not WAVE", "RIFF" + le32(100) + "AVI " + QByteArray(100, '\0'),
                "not a RIFF/WAVE file"),
        refused("big-endian RIFX", "RIFX" + good.mid(4), "RIFX"),

        // Formats the player cannot take.
        refused("24-bit", pcmWave(mono16.withBits(24)), "24-bit samples"),
        refused("32-bit integer", pcmWave(mono16.withBits(32)), "32-bit samples"),
        refused("IEEE float", pcmWave(mono16.withTag(3).withBits(32)), "IEEE float, not plain PCM"),
        refused("MS ADPCM",
                riffWave(fmtChunk(mono16.withTag(2).withBits(4).withBlockAlign(256)
                                      .withExtra(le16(32) + QByteArray(32, '\1')))
                         + chunk("data", QByteArray(1024, '\x11'))),
                "MS ADPCM, not plain PCM"),
        refused("IMA ADPCM",
                riffWave(fmtChunk(mono16.withTag(0x11).withBits(4).withBlockAlign(256)
                                      .withExtra(le16(2) + le16(505)))
                         + chunk("data", QByteArray(1024, '\x11'))),
                "IMA ADPCM, not plain PCM"),
        refused("extensible",
                riffWave(fmtChunk(mono16.withTag(0xfffe).withExtra(le16(22) + le16(16) + le32(4)
                                                                   + QByteArray(16, '\0')))
                         + chunk("data", pcm)),
                "extensible, not plain PCM"),
        refused("six channels", pcmWave(mono16.withChannels(6)), "6 channels"),
        refused("sample rate of zero", pcmWave(mono16.withRate(0)), "sample rate of 0 Hz"),
        refused("sample rate of 4 MHz", pcmWave(mono16.withRate(4000000)), "sample rate of 4000000 Hz"),
        refused("wrong block align", pcmWave(mono16.withBlockAlign(7)), "block align of 7 bytes"),

        // Chunks the player misreads or misses.
        refused("no fmt chunk", riffWave(chunk("data", pcm)), "data chunk before the fmt chunk"),
        refused("data before fmt", riffWave(chunk("data", pcm) + fmtChunk(mono16)),
                "data chunk before the fmt chunk"),
        refused("no data chunk", riffWave(fmtChunk(mono16)), "ends before a data chunk"),
        refused("no chunks", riffWave({}), "ends before a fmt chunk"),
        refused("empty data chunk", riffWave(fmtChunk(mono16) + chunk("data", {})), "empty data chunk"),
        refused("data not whole frames", riffWave(fmtChunk(mono16) + chunk("data", pcm + '\1')),
                "4411 bytes of data, not a whole number of 2-byte frames"),
        refused("stereo data not whole frames",
                riffWave(fmtChunk(stereo16) + chunk("data", samples(stereo16, 100) + "ab")),
                "not a whole number of 4-byte frames"),
        refused("odd chunk before fmt",
                riffWave(chunk("LIST", "abcde") + fmtChunk(mono16) + chunk("data", pcm)),
                "odd-sized 'LIST' chunk"),
        refused("odd chunk between fmt and data",
                riffWave(fmtChunk(mono16) + chunk("LIST", "abcde") + chunk("data", pcm)),
                "odd-sized 'LIST' chunk"),
        refused("odd fmt chunk", riffWave(fmtChunk(mono16.withExtra("x")) + chunk("data", pcm)),
                "odd-sized 'fmt ' chunk"),
        refused("short fmt chunk", riffWave(chunk("fmt ", fmtChunk(mono16).mid(8, 14)) + chunk("data", pcm)),
                "fmt chunk of 14 bytes"),
        refused("two fmt chunks", riffWave(fmtChunk(mono16) + fmtChunk(mono16) + chunk("data", pcm)),
                "more than one fmt chunk"),
        refused("unprintable chunk id", riffWave(fmtChunk(mono16) + "\x01\x02xy" + le32(99999)),
                "'??xy' chunk declares"),
    };
}

// Adds the table's rows to the current test. With playableOnly set, only files that must pass and
// are written out in full remain.
void addRows(bool playableOnly)
{
    // Columns have to exist before the first row, and each value streamed into a row must have
    // exactly its column's type.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("refusal");
    for (const Case &c : cases()) {
        // The kind matters too: the largest allowed file is playable but Sparse, and
        // playerDecodesPassedFiles writes every row as plain Bytes, which would leave that file
        // cut short after its header.
        if (playableOnly && (!c.refusal.isEmpty() || c.kind != Kind::Bytes))
            continue;
        QTest::newRow(c.name) << int(c.kind) << c.bytes << c.size << c.refusal;
    }
}

// Makes the file of a row; returns its path.
QString makeFile(const QTemporaryDir &dir, Kind kind, const QByteArray &bytes, qint64 size)
{
    // A new name per row: the sound player caches samples by file name.
    static int serial = 0;
    // The counter outlives each call and both tests share one directory, so no path is used twice.
    // Missing depends on this too: an earlier row's file at the same path would make it exist.
    const QString path = dir.filePath(QStringLiteral("cue%1.WAV").arg(++serial));
    switch (kind) {
    // The path is returned with nothing made there.
    case Kind::Missing:
        break;
    case Kind::Directory:
        if (!QDir().mkdir(path))
            qFatal("cannot make directory");
        break;
    case Kind::Fifo:
        // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the
        // test. The check has to recognise it by its type first.
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            qFatal("cannot make fifo");
        break;
    case Kind::Bytes:
    case Kind::Sparse: {
        QFile file(path);
        // Comparing the count also catches a short write, which would otherwise look like a
        // truncated wave file.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write test file");
        // Growing the file leaves a hole: no disk is spent on the zeros.
        if (kind == Kind::Sparse && !file.resize(size))
            qFatal("cannot grow test file");
        // Leaving this block destroys the QFile, which flushes and closes it before the caller
        // gets the path.
        break;
    }
    }
    return path;
}

} // namespace

// All the files made live in m_dir, which deletes them when the test object goes. Rows are
// independent of each other, apart from the shared file counter.
class TestWavCheck : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // If the directory could not be made, this failure stops the run before any row tries to write
    // into it.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void checkFile_data() { addRows(false); }
    void checkFile()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, size);
        QFETCH(QString, refusal);
        const QString path = makeFile(m_dir, Kind(kind), bytes, size);

        const sound::WavCheck check = sound::checkWavFile(path);

        // The two outcomes need separate branches, because every string contains the empty one: a
        // playable row tested with contains() alone would pass whatever the reason.
        if (refusal.isEmpty()) {
            QVERIFY2(check.playable, qPrintable(check.reason));
            // A file that passes must not carry a reason either.
            QVERIFY(check.reason.isEmpty());
        } else {
            QVERIFY(!check.playable);
            QVERIFY2(check.reason.contains(refusal), qPrintable(check.reason));
        }
    }

    // What the check passes, the player decodes whole: as many frames at
    // the mix rate as the file's data lasts at its own rate.
    void playerDecodesPassedFiles_data() { addRows(true); }
    void playerDecodesPassedFiles()
    {
        QFETCH(QByteArray, bytes);
        const QString path = makeFile(m_dir, Kind::Bytes, bytes, 0);
        // The check runs again here because its layout supplies the figures for the expected
        // length.
        const sound::WavCheck check = sound::checkWavFile(path);
        QVERIFY(check.playable);

        QString why;
        const auto pcm = sound::decodeCueFile(path, &why);
        // This must come before pcm is dereferenced below; on failure it prints the decoder's own
        // reason.
        QVERIFY2(pcm, qPrintable(why));
        const sound::WavLayout &layout = check.layout;
        // The divisor is the size of a frame in bytes. For mono 16-bit it is 1 * 16 / 8 = 2, so
        // 4410 bytes give 2205 frames. Multiplying before dividing keeps it whole.
        const qint64 fileFrames = layout.dataBytes / (layout.channels * layout.bits / 8);
        // Worked in floating point so that the fraction is kept. A file at half the mix rate
        // should come out twice as long: 2205 frames become 4410.
        const double expected = double(fileFrames) * sound::kMixRate / layout.sampleRate;
        // One frame of leeway allows for rounding where the rates do not divide evenly, while a
        // lost or repeated stretch of sound still fails.
        QVERIFY2(std::abs(double(pcm->frames()) - expected) <= 1.0,
                 qPrintable(QStringLiteral("%1 frames, expected %2").arg(pcm->frames()).arg(expected)));
    }
};

QTEST_GUILESS_MAIN(TestWavCheck)
#include "tst_wav_check.moc"
