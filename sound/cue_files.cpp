/*
 * Settles which wave file a cue plays and where the game's installed parts lie. File names and
 * relative directories are fixed at build time; the directories are joined to the executable's
 * own, so the QCoreApplication must exist before they are asked for.
 */
#include "sound/cue_files.h"

#include "exam/designer_names.h"
#include "sound/wav_check.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace sound {

// The names are set where the default cues are installed (CMakeLists.txt).
QString cueFileName(exam::Cue cue)
{
    // With no default label, a compiler can warn about a cue added without a file name; a value
    // outside the enum must not get here.
    switch (cue) {
    case exam::Cue::Collision: return QStringLiteral(POMURU_CUE_FILE_COLLISION);
    case exam::Cue::Erase: return QStringLiteral(POMURU_CUE_FILE_ERASE);
    case exam::Cue::Deflect: return QStringLiteral(POMURU_CUE_FILE_DEFLECT);
    }
    Q_UNREACHABLE();
}

QString cuePlayerName(exam::Cue cue)
{
    const std::string_view name = exam::designerName(cue);
    // The size is passed along because a string_view need not end in a null character.
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QDir defaultCueDirectory()
{
    // cleanPath folds any ".." in the joined path, as in /a/bin/../share to /a/share.
    return QDir(QDir::cleanPath(QCoreApplication::applicationDirPath()
                                + QStringLiteral("/" POMURU_DATADIR_FROM_BINDIR "/sounds")));
}

QString cuePlayerProgram()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath()
                           + QStringLiteral("/" POMURU_LIBEXECDIR_FROM_BINDIR "/pomuru-cues"));
}

CueFile resolveCueFile(const QString &name, const QDir &localDir, const QDir &defaultDir)
{
    CueFile result;
    const QString local = localDir.absoluteFilePath(name);
    QString localRefusal;
    // exists() is false for a dangling link too: nothing there to play.
    if (QFileInfo::exists(local)) {
        const WavCheck check = checkWavFile(local);
        if (check.playable) {
            result.path = local;
            return result;
        }
        // Held back for now, as its wording depends on whether the fallback plays. Giving arg()
        // both texts at once keeps a "%2" within the path from being replaced.
        localRefusal = QStringLiteral("%1 %2").arg(local, check.reason);
    }

    const QString fallback = defaultDir.absoluteFilePath(name);
    const WavCheck check = checkWavFile(fallback);
    if (check.playable) {
        result.path = fallback;
        if (!localRefusal.isEmpty())
            result.refusals << QStringLiteral("%1; playing the game's own %2 instead")
                                   .arg(localRefusal, name);
        return result;
    }
    if (!localRefusal.isEmpty())
        result.refusals << localRefusal;
    // With neither file playable, path stays empty and refusals holds one line, or two with the
    // local file's first.
    result.refusals << QStringLiteral("%1 %2; the cue stays silent").arg(fallback, check.reason);
    return result;
}

} // namespace sound
