#pragma once
// Builds wave files byte by byte for the sound tests, good and broken.

#include <QByteArray>
#include <QtEndian>

#include <optional>

namespace wavbytes {

struct Format {
    quint16 tag = 1; // 1 PCM, 2 MS ADPCM, 3 float, 0x11 IMA ADPCM, 0xfffe extensible
    quint16 channels = 1;
    quint32 rate = 22050;
    quint16 bits = 16;
    std::optional<quint16> blockAlign; // computed from the fields when unset
    QByteArray extra;                  // bytes after the 16 PCM bytes of the fmt body

    Format withTag(quint16 v) const { Format f = *this; f.tag = v; return f; }
    Format withChannels(quint16 v) const { Format f = *this; f.channels = v; return f; }
    Format withRate(quint32 v) const { Format f = *this; f.rate = v; return f; }
    Format withBits(quint16 v) const { Format f = *this; f.bits = v; return f; }
    Format withBlockAlign(quint16 v) const { Format f = *this; f.blockAlign = v; return f; }
    Format withExtra(const QByteArray &v) const { Format f = *this; f.extra = v; return f; }
};

inline QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A chunk with its header; odd bodies get the pad byte RIFF asks for.
inline QByteArray chunk(const QByteArray &id, const QByteArray &body)
{
    QByteArray c = id + le32(quint32(body.size())) + body;
    if (body.size() % 2)
        c += '\0';
    return c;
}

inline QByteArray fmtChunk(const Format &f)
{
    const quint16 align = f.blockAlign.value_or(quint16(f.channels * f.bits / 8));
    return chunk("fmt ", le16(f.tag) + le16(f.channels) + le32(f.rate)
                             + le32(f.rate * align) + le16(align) + le16(f.bits) + f.extra);
}

// Frames of a quiet square wave for 8- to 32-bit integer formats (any
// bytes would do for the check; these are at least a sound).
inline QByteArray samples(const Format &f, int frames)
{
    const int bytesPerSample = f.bits / 8;
    QByteArray data;
    for (int i = 0; i < frames; ++i) {
        const bool high = (i / 50) % 2;
        for (int c = 0; c < f.channels; ++c) {
            if (bytesPerSample == 1) {
                data += char(high ? 0x90 : 0x70);
            } else {
                // Little-endian: low bytes first, the 16-bit value on top.
                data += QByteArray(bytesPerSample - 2, '\0');
                data += le16(quint16(high ? 2000 : -2000));
            }
        }
    }
    return data;
}

inline QByteArray riffWave(const QByteArray &chunks)
{
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

// A complete, playable file: fmt then data.
inline QByteArray pcmWave(const Format &f = {}, int frames = 2205)
{
    return riffWave(fmtChunk(f) + chunk("data", samples(f, frames)));
}

} // namespace wavbytes
