/*
 * Reads the headers of a wave file and returns either where its samples lie or the reason it is
 * refused. checkWavFile gets the file from openCueFile, tests the RIFF header, then steps from
 * chunk to chunk: fmtProblem fills the layout from the fmt chunk, and dataChunk completes it and
 * ends the walk. The fmt chunk must therefore come before the data chunk. The samples themselves
 * are not read. The first problem found ends the check, and its reason is a phrase without a
 * subject, such as "is empty".
 */
#include "sound/wav_check.h"

#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sound {

namespace {

constexpr int kMinSampleRate = 4000;
constexpr int kMaxSampleRate = 192000;
constexpr qint64 kRiffHeaderBytes = 12;
constexpr qint64 kChunkHeaderBytes = 8;
constexpr qint64 kPcmFmtBytes = 16;

WavCheck refuse(const QString &reason)
{
    return {false, reason, {}};
}

// Does no bounds check: the caller must hold at least two bytes from `at` on (four for le32). The
// offset needs no alignment.
quint16 le16(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 le32(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// Chunk ids of a damaged file can be any bytes; keep the message readable.
QString chunkName(const QByteArray &id)
{
    QString name;
    for (const char c : id)
        name += (c >= 0x20 && c < 0x7f) ? QChar(c) : QChar('?');
    return u'\'' + name + u'\'';
}

// Tags not listed are shown in decimal: 0x0092 gives "format tag 146".
QString formatTagName(quint16 tag)
{
    switch (tag) {
    case 0x0002: return QStringLiteral("MS ADPCM");
    case 0x0003: return QStringLiteral("IEEE float");
    case 0x0006: return QStringLiteral("A-law");
    case 0x0007: return QStringLiteral("mu-law");
    case 0x0011: return QStringLiteral("IMA ADPCM");
    case 0x0055: return QStringLiteral("MPEG layer 3");
    case 0xfffe: return QStringLiteral("extensible");
    default: return QStringLiteral("format tag %1").arg(tag);
    }
}

// The fields of a PCM fmt chunk body; returns why they cannot be played.
QString fmtProblem(const QByteArray &fmt, WavLayout *layout)
{
    const quint16 tag = le16(fmt, 0);
    const quint16 channels = le16(fmt, 2);
    const quint32 rate = le32(fmt, 4);
    // The byte rate at offset 8 is skipped; nothing here depends on it.
    const quint16 align = le16(fmt, 12);
    const quint16 bits = le16(fmt, 14);

    // An extensible file (0xfffe) is refused here even when the samples it wraps are PCM.
    if (tag != 1)
        return QStringLiteral("is %1, not plain PCM").arg(formatTagName(tag));
    if (bits != 8 && bits != 16)
        return QStringLiteral("has %1-bit samples; only 8- and 16-bit are played").arg(bits);
    if (channels != 1 && channels != 2)
        return QStringLiteral("has %1 channels; only mono and stereo are played").arg(channels);
    if (rate < kMinSampleRate || rate > kMaxSampleRate)
        return QStringLiteral("has a sample rate of %1 Hz, outside %2 to %3 Hz")
            .arg(rate).arg(kMinSampleRate).arg(kMaxSampleRate);
    // Channels and bits are already narrowed down, so the division is exact: 16-bit stereo gives 2
    // * 16 / 8 = 4 bytes, 8-bit mono gives 1.
    if (align != channels * bits / 8)
        return QStringLiteral("has a block align of %1 bytes, not %2 for its format")
            .arg(align).arg(channels * bits / 8);
    // Written only after every test has passed, so a refused format leaves the layout untouched.
    // The rate limit above also makes the cast to int lossless.
    layout->channels = channels;
    layout->sampleRate = static_cast<int>(rate);
    layout->bits = bits;
    return {};
}

// The data chunk of `size` bytes at `body`, `present` of them in the file.
WavCheck dataChunk(bool haveFmt, qint64 size, qint64 present, qint64 body, WavLayout layout)
{
    // Must come first: without a fmt chunk the layout is all zeros, and the remainder below would
    // divide by zero.
    if (!haveFmt)
        return refuse(QStringLiteral("has its data chunk before the fmt chunk"));
    if (size == 0)
        return refuse(QStringLiteral("has an empty data chunk"));
    // Only a shortfall is refused; bytes after the data chunk are accepted and not looked at.
    if (size > present)
        return refuse(QStringLiteral("is truncated: its data chunk declares %1 bytes "
                                     "but the file holds %2").arg(size).arg(present));
    const int blockAlign = layout.channels * layout.bits / 8;
    // With 4-byte frames, 1000 bytes are 250 frames and pass; 1002 leave 2 over and are refused.
    if (size % blockAlign != 0)
        return refuse(QStringLiteral("has %1 bytes of data, not a whole number of "
                                     "%2-byte frames").arg(size).arg(blockAlign));
    layout.dataOffset = body;
    layout.dataBytes = size;
    return {true, {}, layout};
}

} // namespace

QString openCueFile(QFile &file, const QString &path)
{
    // O_NONBLOCK: open() on a FIFO would wait for a writer. Checked on the
    // opened file, so nothing can be put in its place between.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? QStringLiteral("does not exist")
                               : QStringLiteral("cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info {};
    QString problem;
    if (::fstat(fd, &info) != 0)
        problem = QStringLiteral("cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    else if (S_ISDIR(info.st_mode))
        problem = QStringLiteral("is a directory");
    else if (!S_ISREG(info.st_mode)) // pipes and devices would block or never end
        problem = QStringLiteral("is not a regular file");
    else if (info.st_size > kMaxCueFileBytes)
        problem = QStringLiteral("is %1 bytes, more than the %2 bytes a cue may have")
                      .arg(static_cast<qint64>(info.st_size))
                      .arg(kMaxCueFileBytes);
    // The descriptor belongs to this function until QFile has opened it, so both failure paths
    // close it. After that AutoCloseHandle makes QFile close it.
    if (!problem.isEmpty()) {
        ::close(fd);
        return problem;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QStringLiteral("cannot be read: %1").arg(file.errorString());
    }
    return {};
}

// The file is closed again on return, so the layout describes its contents as they were during the
// check.
WavCheck checkWavFile(const QString &path)
{
    QFile file;
    if (const QString problem = openCueFile(file, path); !problem.isEmpty())
        return refuse(problem);
    const qint64 fileSize = file.size();
    if (fileSize == 0)
        return refuse(QStringLiteral("is empty"));

    const QByteArray riff = file.read(kRiffHeaderBytes);
    if (riff.size() < kRiffHeaderBytes)
        return refuse(QStringLiteral("is truncated: %1 bytes, too short for a RIFF/WAVE header")
                          .arg(fileSize));
    if (riff.startsWith("RIFX"))
        return refuse(QStringLiteral("is a big-endian RIFX file"));
    if (!riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return refuse(QStringLiteral("is not a RIFF/WAVE file"));

    // Walk the chunks up to the data chunk. The RIFF size field is not
    // trusted; the file's real size bounds every chunk.
    bool haveFmt = false;
    WavLayout layout;
    qint64 pos = kRiffHeaderBytes;
    for (;;) {
        // Fewer than eight bytes left cannot hold a chunk header, so stray bytes at the end count
        // as the end of the file.
        if (pos + kChunkHeaderBytes > fileSize) {
            return refuse(haveFmt ? QStringLiteral("is truncated: it ends before a data chunk")
                                  : QStringLiteral("is truncated: it ends before a fmt chunk"));
        }
        if (!file.seek(pos))
            return refuse(QStringLiteral("cannot be read: %1").arg(file.errorString()));
        const QByteArray header = file.read(kChunkHeaderBytes);
        if (header.size() < kChunkHeaderBytes)
            return refuse(QStringLiteral("cannot be read: %1").arg(file.errorString()));
        const QByteArray id = header.left(4);
        // Widened to 64 bits, so a declared size of up to 4294967295 stays positive and the sums
        // below cannot overflow.
        const qint64 size = le32(header, 4);
        const qint64 body = pos + kChunkHeaderBytes;
        const qint64 present = fileSize - body;

        // Taken before the general tests because an odd size is legitimate here: 8-bit mono may
        // have 1001 bytes, and nothing after them is read.
        if (id == "data")
            return dataChunk(haveFmt, size, present, body, layout);

        if (size > present)
            return refuse(QStringLiteral("is truncated: its %1 chunk declares %2 bytes "
                                         "but the file holds %3")
                              .arg(chunkName(id)).arg(size).arg(present));
        // RIFF pads odd chunks to an even length; the sound player does not
        // skip that pad byte and loses its place.
        if (size % 2 != 0)
            return refuse(QStringLiteral("has an odd-sized %1 chunk before its data")
                              .arg(chunkName(id)));
        if (id == "fmt ") {
            if (haveFmt)
                return refuse(QStringLiteral("has more than one fmt chunk"));
            if (size < kPcmFmtBytes)
                return refuse(QStringLiteral("has a fmt chunk of %1 bytes, fewer than %2")
                                  .arg(size).arg(kPcmFmtBytes));
            // Reading the header left the file position at the chunk's body, so no seek is needed.
            // Any bytes of a longer fmt chunk are passed over by the next seek.
            const QByteArray fmt = file.read(kPcmFmtBytes);
            if (fmt.size() < kPcmFmtBytes)
                return refuse(QStringLiteral("cannot be read: %1").arg(file.errorString()));
            const QString problem = fmtProblem(fmt, &layout);
            if (!problem.isEmpty())
                return refuse(problem);
            haveFmt = true;
        }
        // No pad byte to add, since odd sizes were refused. Each round advances by at least the
        // eight header bytes, so even empty chunks cannot loop forever. A 16-byte fmt chunk at 12
        // puts the next header at 12 + 8 + 16 = 36.
        pos = body + size;
    }
}

} // namespace sound
