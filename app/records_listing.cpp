#include "app/records_listing.h"

#include "app/records_notices.h"
#include "records/record_text.h"
#include "records/records_store.h"

#include <QStringList>

namespace app {

namespace {

QString recordTime(std::int64_t us) { return QString::fromStdString(records::recordTime(us)); }
QString totalTime(std::int64_t us) { return QString::fromStdString(records::totalTime(us)); }
QString recordDate(const std::string &date) { return QString::fromStdString(records::recordDate(date)); }

QString row(const QStringList &cells, const QList<int> &widths)
{
    QString line;
    for (qsizetype i = 0; i < cells.size(); ++i)
        line += i + 1 < cells.size() ? cells[i].leftJustified(widths[i] + 2) : cells[i];
    return line + QLatin1Char('\n');
}

QString levelsTable(const records::RecordBook &book)
{
    const QList<int> widths{5, 9, 15, 8};
    QString text = row({QStringLiteral("Level"), QStringLiteral("Best time"), QStringLiteral("Clears/attempts"),
                        QStringLiteral("Failures")},
                       widths);
    for (int level = 1; level <= records::kLevelCount; ++level) {
        const records::LevelRecord &record = book.levels[static_cast<std::size_t>(level - 1)];
        text += row({QString::number(level), record.bestClearUs ? recordTime(*record.bestClearUs) : QStringLiteral("-"),
                     QStringLiteral("%1/%2").arg(record.clears).arg(record.attempts), QString::number(record.failures)},
                    widths);
    }
    return text;
}

QString graduationsTable(const records::RecordBook &book)
{
    QString text = QStringLiteral("\nGraduations, the ten best:\n");
    if (book.graduations.empty())
        return text + QStringLiteral("none yet\n");
    const QList<int> widths{2, 16, 9, 8, 9};
    text += row({QStringLiteral("#"), QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Failures"),
                 QStringLiteral("Recording")},
                widths);
    int rank = 0;
    for (const records::GraduationRecord &graduation : book.graduations)
        text += row({QString::number(++rank), recordDate(graduation.date), recordTime(graduation.timeUs),
                     QString::number(graduation.failures),
                     graduation.recording.empty() ? QStringLiteral("-") : QString::fromStdString(graduation.recording)},
                    widths);
    if (const std::optional<int> fewest = records::fewestFailures(book))
        text += QStringLiteral("Fewest failures: %1\n").arg(*fewest);
    return text;
}

} // namespace

QString recordsTable(const records::RecordBook &book)
{
    return levelsTable(book) + graduationsTable(book)
           + QStringLiteral("\nExaminations started: %1\nGraduations: %2\nTime played: %3\n")
                 .arg(book.totals.examinationsStarted)
                 .arg(book.totals.graduations)
                 .arg(totalTime(book.totals.playedUs));
}

RecordsListing listRecords(const std::optional<std::filesystem::path> &directory, const QTranslator *english)
{
    if (!directory)
        return {true, recordsTable({})};
    const records::RecordsStore::ReadOnly read = records::RecordsStore::readOnly(*directory);
    if (!read.book)
        return {false, read.refusal ? recordsNotice(*read.refusal, english) : QString()};
    return {true, recordsTable(*read.book)};
}

} // namespace app
