#include "app/records_listing.h"

#include "app/windows/records_text.h"
#include "records/posix_files.h"
#include "records/records_file.h"

#include <QStringList>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <variant>

namespace app {

namespace {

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

RecordsListing listRecords(const std::optional<std::filesystem::path> &directory)
{
    if (!directory)
        return {true, recordsTable({})};
    const std::filesystem::path file = *directory / "records";
    const QString name = QString::fromStdString(file.string());
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
        return {true, recordsTable({})};
    // Read through a link (a player's records kept elsewhere), never waiting
    // on a fifo, refused by its size before it is read.
    const records::BoundedRead read = records::readBounded(file, records::kMaxRecordsFileBytes, records::Links::Followed);
    using Outcome = records::BoundedRead::Outcome;
    if (read.outcome == Outcome::Missing)
        return {true, recordsTable({})};
    if (read.outcome != Outcome::Read) {
        const QString why = read.outcome == Outcome::NotAFile   ? QStringLiteral("not a file")
                            : read.outcome == Outcome::TooLarge ? QStringLiteral("larger than records can be")
                                                                : QString::fromLocal8Bit(std::strerror(read.error));
        return {false, QStringLiteral("cannot read the records file %1: %2").arg(name, why)};
    }
    const std::optional<std::string> text = read.text;
    auto parsed = records::parseRecords(*text);
    if (const auto *error = std::get_if<records::RecordsFileError>(&parsed))
        return {false, QStringLiteral("the records file %1 cannot be read: %2")
                           .arg(name, QString::fromStdString(error->describe()))};
    return {true, recordsTable(std::get<records::RecordBook>(parsed))};
}

} // namespace app
