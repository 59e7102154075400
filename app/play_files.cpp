/*
 * Walks the command line once, picks out the two recording options and skips everything else. The
 * path to record to is only stored, while a recording to replay is read and checked on the spot.
 * The first mistake ends the walk with an error text and no result.
 */
#include "app/play_files.h"

#include "record/recording_reader.h"

#include <QFile>

#include <fstream>

namespace app {

namespace {

bool readReplay(const QString &path, PlayFiles &files, QString &error)
{
    std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
    if (!in) {
        error = QStringLiteral("cannot open the recording '%1'").arg(path);
        return false;
    }
    const record::ReadResult read = record::readRecording(in);
    if (read.error) {
        error = QStringLiteral("%1: line %2: %3")
                    .arg(path)
                    .arg(read.error->lineNumber)
                    .arg(QString::fromStdString(read.error->reason));
        return false;
    }
    files.replay = read.entries;
    // Refused so that an empty replay in the result can only mean that none was asked for.
    if (files.replay.empty()) {
        error = QStringLiteral("%1: the recording holds no play").arg(path);
        return false;
    }
    return true;
}

} // namespace

std::optional<PlayFiles> playFilesFromArguments(const QStringList &arguments, QString &error)
{
    PlayFiles files;
    bool replay = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &option = arguments[i];
        if (option != QLatin1String("--record") && option != QLatin1String("--replay"))
            continue; // not ours
        if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
            error = QStringLiteral("%1 needs a file").arg(option);
            return std::nullopt;
        }
        // Steps over the value so that it is not read as an option: in "--record --replay" the
        // file is named "--replay".
        const QString path = arguments[++i];
        if (option == QLatin1String("--record")) {
            // Given twice, the last --record wins.
            files.recordTo = path;
            continue;
        }
        if (replay) {
            error = QStringLiteral("one recording at a time can be replayed");
            return std::nullopt;
        }
        replay = true;
        if (!readReplay(path, files, error))
            return std::nullopt;
    }
    return files;
}

} // namespace app
