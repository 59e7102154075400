#include "app/replay_file.h"

#include "record/recording_file.h"

#include <QFile>

#include <cstdio>

namespace app {

std::optional<std::vector<record::RecordedEntry>> readReplay(const QString &path, QString &error)
{
    record::ReadResult read = record::readRecordingFile(QFile::encodeName(path).toStdString());
    if (read.error) {
        const QString reason = QString::fromStdString(read.error->reason);
        error = read.error->lineNumber == 0
                    ? QStringLiteral("the recording %1 %2").arg(path, reason)
                    : QStringLiteral("%1: line %2: %3").arg(path).arg(read.error->lineNumber).arg(reason);
        return std::nullopt;
    }
    if (read.entries.empty()) {
        error = QStringLiteral("%1: the recording holds no play").arg(path);
        return std::nullopt;
    }
    if (read.cutAtLine > 0)
        std::fprintf(stderr, "pomuru: %s: the recording was cut at line %d: it plays up to line %d\n",
                     qPrintable(path), read.cutAtLine, read.cutAtLine - 1);
    return std::move(read.entries);
}

} // namespace app
