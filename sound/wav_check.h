#pragma once
// Decides whether a wave file can be handed to the Qt sound player.
//
// The player takes some broken files badly: an empty file, a cut-off
// header or data, 32-bit samples, an odd-sized chunk before the fmt chunk
// or a data size that is not a whole number of frames leave it loading
// forever, and then deleting or re-pointing any other sound player blocks
// the user-interface thread. So a cue file is read here first and only
// plain, complete PCM wave files get through.

#include <QFile>
#include <QString>
#include <QtGlobal>

namespace sound {

// A cue lasts a second or so; anything bigger is not a cue.
inline constexpr qint64 kMaxCueFileBytes = 16 * 1024 * 1024;

// Where the samples of a playable file are and how they are laid out.
struct WavLayout {
    int channels = 0;   // 1 or 2
    int sampleRate = 0; // Hz
    int bits = 0;       // 8 (unsigned) or 16 (signed)
    qint64 dataOffset = 0;
    qint64 dataBytes = 0; // a whole number of frames
};

struct WavCheck {
    bool playable = false;
    QString reason;   // why the file is refused; empty when playable
    WavLayout layout; // set when playable
};

WavCheck checkWavFile(const QString &path);

// Opens a cue file for reading without blocking (a FIFO put in its place
// answers at once), a regular file of at most kMaxCueFileBytes only; empty
// when it is open, else why not ("is not a regular file", ...).
QString openCueFile(QFile &file, const QString &path);

} // namespace sound
