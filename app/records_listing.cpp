/*
 * Lays out a book of records as plain text for a terminal: the levels, the graduations kept, then
 * the totals. listRecords() reads the book and settles what is shown when there is no directory or
 * the file is refused; recordsTable() joins the output of levelsTable() and graduationsTable(),
 * which both build their lines with row(). Widths are counted in terminal columns rather than
 * characters, so that headings in either language line up with the values below them.
 */
#include "app/records_listing.h"

#include "app/records_notices.h"
#include "app/settings/game_language.h"
#include "records/record_text.h"
#include "records/records_store.h"

#include <QStringList>

#include <algorithm>

namespace app {

namespace {

QString recordTime(std::int64_t us) { return QString::fromStdString(records::recordTime(us)); }
QString totalTime(std::int64_t us) { return QString::fromStdString(records::totalTime(us)); }
QString recordDate(const std::string &date) { return QString::fromStdString(records::recordDate(date)); }

// The context name here must match the one in each QT_TRANSLATE_NOOP below, or the lookup misses
// the translation collected under it.
QString text(const char *source, const QTranslator *english)
{
    return gameText("app::RecordsListing", source, english);
}

// The columns a text takes in a terminal: a kana or kanji (or any wide
// letter) takes two.
int columnsOf(const QString &cell)
{
    int columns = 0;
    // U+2000 to U+2E7F, which holds general punctuation, arrows and box drawing, counts as one
    // column although it lies above the first bound. So レベル takes 6 columns and クリア／挑戦 takes 12,
    // its full-width slash included.
    for (const QChar c : cell)
        columns += c.unicode() >= 0x1100 && (c.unicode() < 0x2000 || c.unicode() >= 0x2E80) ? 2 : 1;
    return columns;
}

// Each cell padded to the widest of its column (its heading or the widths
// given for its values), two spaces between columns.
QString row(const QStringList &cells, const QList<int> &widths)
{
    QString line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        line += cells[i];
        // The last cell is not padded, so lines do not end in blanks. A cell of 1 column under a
        // width of 6 is followed by 5 + 2 = 7 spaces; one wider than its column pushes the rest to
        // the right but keeps the two spaces, as max() stops the padding from going negative.
        if (i + 1 < cells.size())
            line += QString(std::max(0, widths[i] - columnsOf(cells[i])) + 2, QLatin1Char(' '));
    }
    return line + QLatin1Char('\n');
}

// Widths that fit both the headings and the values' own widths.
QList<int> widthsFor(const QStringList &heads, QList<int> valueWidths)
{
    // Indexed by heading, so valueWidths needs at least one entry for each heading.
    for (qsizetype i = 0; i < heads.size(); ++i)
        valueWidths[i] = std::max(valueWidths[i], columnsOf(heads[i]));
    return valueWidths;
}

QString levelsTable(const records::RecordBook &book, const QTranslator *english)
{
    const QStringList heads{text(QT_TRANSLATE_NOOP("app::RecordsListing", "レベル"), english),
                            text(QT_TRANSLATE_NOOP("app::RecordsListing", "最高タイム"), english),
                            text(QT_TRANSLATE_NOOP("app::RecordsListing", "クリア／挑戦"), english),
                            text(QT_TRANSLATE_NOOP("app::RecordsListing", "失敗"), english)};
    // The Japanese headings are wider than the values here: {1, 8, 7, 3} becomes {6, 10, 12, 4}. A
    // column added to the table needs a heading, a width and a cell in each row.
    const QList<int> widths = widthsFor(heads, {1, 8, 7, 3});
    QString table = row(heads, widths);
    for (int level = 1; level <= records::kLevelCount; ++level) {
        // Levels count from 1, the array from 0. A level without a best time shows a dash.
        const records::LevelRecord &record = book.levels[static_cast<std::size_t>(level - 1)];
        table += row({QString::number(level), record.bestClearUs ? recordTime(*record.bestClearUs) : QStringLiteral("-"),
                     QStringLiteral("%1/%2").arg(record.clears).arg(record.attempts), QString::number(record.failures)},
                    widths);
    }
    return table;
}

QString graduationsTable(const records::RecordBook &book, const QTranslator *english)
{
    QString table = QLatin1Char('\n') + text(QT_TRANSLATE_NOOP("app::RecordsListing", "卒業の記録（ベスト10）："), english)
                    + QLatin1Char('\n');
    // With no graduations one line stands in for the whole table, and the line of fewest failures
    // is left out too.
    if (book.graduations.empty())
        return table + text(QT_TRANSLATE_NOOP("app::RecordsListing", "まだありません"), english) + QLatin1Char('\n');
    const QStringList heads{text(QT_TRANSLATE_NOOP("app::RecordsListing", "順位"), english),
                            text(QT_TRANSLATE_NOOP("app::RecordsListing", "日付"), english),
                            text(QT_TRANSLATE_NOOP("app::RecordsListing", "タイム"), english),
                            text(QT_TRANSLATE_NOOP("app::RecordsListing", "失敗"), english),
                            text(QT_TRANSLATE_NOOP("app::RecordsListing", "録画"), english)};
    // With the Japanese headings this gives {4, 16, 9, 4, 9}: the date, time and recording columns
    // keep the widths of their values.
    const QList<int> widths = widthsFor(heads, {2, 16, 9, 3, 9});
    table += row(heads, widths);
    // The rank is just the place in the book's list. Nothing is sorted here, so the list must
    // already run from best to worst.
    int rank = 0;
    for (const records::GraduationRecord &graduation : book.graduations)
        table += row({QString::number(++rank), recordDate(graduation.date), recordTime(graduation.timeUs),
                     QString::number(graduation.failures),
                     graduation.recording.empty() ? QStringLiteral("-") : QString::fromStdString(graduation.recording)},
                    widths);
    if (const std::optional<int> fewest = records::fewestFailures(book))
        table += text(QT_TRANSLATE_NOOP("app::RecordsListing", "最少失敗：%1 回"), english).arg(*fewest)
                 + QLatin1Char('\n');
    return table;
}

} // namespace

QString recordsTable(const records::RecordBook &book, const QTranslator *english)
{
    // Each arg() fills the lowest-numbered marker still left, so the calls must stay in the order
    // %1, %2, %3.
    return levelsTable(book, english) + graduationsTable(book, english)
           + text(QT_TRANSLATE_NOOP("app::RecordsListing", "\n受けた試験：%1 回\n卒業：%2 回\nプレイ時間：%3\n"), english)
                 .arg(book.totals.examinationsStarted)
                 .arg(book.totals.graduations)
                 .arg(totalTime(book.totals.playedUs));
}

RecordsListing listRecords(const std::optional<std::filesystem::path> &directory, const QTranslator *english)
{
    if (!directory)
        return {true, recordsTable({}, english)};
    const records::RecordsStore::ReadOnly read = records::RecordsStore::readOnly(*directory);
    // When there is neither a book nor a refusal, the text is empty while `read` is still false,
    // so a caller must go by `read` and not by the text.
    if (!read.book)
        return {false, read.refusal ? recordsNotice(*read.refusal, english) : QString()};
    return {true, recordsTable(*read.book, english)};
}

} // namespace app
