/*
 * Turns the recording at a path into entries to play back, or into one message for the player. The
 * reader's result is checked for an error, then for no entries, then for a torn end. Only the torn
 * end prints its message and still returns entries; the other two hand theirs back in `error`.
 */
#include "app/replay_file.h"

#include "app/settings/game_language.h"
#include "record/recording_file.h"

#include <QFile>

#include <cstdio>

namespace app {

namespace {

QString text(const char *source, const QTranslator *english)
{
    // The context must match the QT_TRANSLATE_NOOP marks below, or the lookup finds nothing and
    // the text stays Japanese.
    return gameText("app::ReplayFile", source, english);
}

} // namespace

std::optional<std::vector<record::RecordedEntry>> readReplay(const QString &path, QString &error,
                                                             const QTranslator *english)
{
    record::ReadResult read = record::readRecordingFile(QFile::encodeName(path).toStdString());
    if (read.error) {
        const QString reason = QString::fromStdString(read.error->reason);
        error = read.error->lineNumber == 0
                    ? text(QT_TRANSLATE_NOOP("app::ReplayFile", "記録 %1：%2"), english).arg(path, reason)
                    : text(QT_TRANSLATE_NOOP("app::ReplayFile", "%1：%2 行目：%3"), english)
                          .arg(path, QString::number(read.error->lineNumber), reason);
        return std::nullopt;
    }
    if (read.entries.empty()) {
        error = text(QT_TRANSLATE_NOOP("app::ReplayFile", "%1：記録に遊びがありません"), english).arg(path);
        return std::nullopt;
    }
    if (read.cutAtLine > 0)
        std::fprintf(stderr, "pomuru: %s\n",
                     qPrintable(text(QT_TRANSLATE_NOOP("app::ReplayFile", "%1：記録は %2 行目で切れています：%3 行目まで再生します"),
                                     english)
                                    .arg(path, QString::number(read.cutAtLine), QString::number(read.cutAtLine - 1))));
    return std::move(read.entries);
}

} // namespace app
