/*
 * Opens a recording, has the record reader parse it and turns each way this can fail into a
 * message for the player.
 */
#include "app/replay_file.h"

#include "record/recording_reader.h"

#include <QFile>

#include <fstream>

namespace app {

std::optional<std::vector<record::RecordedEntry>> readReplay(const QString &path, QString &error)
{
    // Binary mode hands the reader the file's bytes untranslated.
    std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
    if (!in) {
        error = QStringLiteral("cannot open the recording '%1'").arg(path);
        return std::nullopt;
    }
    record::ReadResult read = record::readRecording(in);
    if (read.error) {
        error = QStringLiteral("%1: line %2: %3")
                    .arg(path)
                    .arg(read.error->lineNumber)
                    .arg(QString::fromStdString(read.error->reason));
        return std::nullopt;
    }
    if (read.entries.empty()) {
        error = QStringLiteral("%1: the recording holds no play").arg(path);
        return std::nullopt;
    }
    // A member is not moved implicitly on return; without std::move the whole vector would be
    // copied.
    return std::move(read.entries);
}

} // namespace app
