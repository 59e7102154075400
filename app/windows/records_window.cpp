/*
 * Fills a dialog with the best times per level, the list of graduations and the totals, all read
 * from a record book handed to it. Showing a book, or learning that a recording was refused,
 * stores the new fact and then throws the whole content away and builds it again, so no cell is
 * ever updated in place. The section builders share the current content widget and the stored
 * book, stamp and directory. A graduation's button only emits a signal with the recording's path;
 * playing it is left to whoever is connected.
 */
#include "app/windows/records_window.h"

#include "app/windows/accessibility.h"
#include "app/windows/close_row.h"
#include "records/record_text.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace app {

namespace {

// The formatting is done in records; these three only turn its std::string into the QString that
// the labels take.
QString recordTime(std::int64_t us) { return QString::fromStdString(records::recordTime(us)); }
QString totalTime(std::int64_t us) { return QString::fromStdString(records::totalTime(us)); }
QString recordDate(const std::string &date) { return QString::fromStdString(records::recordDate(date)); }

// Callers give the horizontal alignment only, since the vertical centring is added here. The
// object name lets a single cell be found from outside.
QLabel *cell(QWidget *parent, const QString &name, const QString &text, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// The label is rich text, so the title is escaped first; otherwise a "<" or "&" in a translation
// would be read as markup.
QLabel *heading(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(QStringLiteral("<b>%1</b>").arg(text.toHtmlEscaped()), parent);
    label->setTextFormat(Qt::RichText);
    return label;
}

struct ColumnHead {
    QString text;
    Qt::Alignment alignment = Qt::AlignRight; // as its column: numbers to the right
    bool shown = true; // a column that speaks for itself (a button, a mark) shows no head
};

// A table of the window: a grid with the columns' heads on its first row,
// laid out as it would be inside the window's own layout, and a table with
// these heads for a screen reader (each named, the ones not shown too).
QGridLayout *newTable(QWidget *parent, const QString &name, const QString &heading,
                      const std::vector<ColumnHead> &heads)
{
    // The grid gets a widget of its own so that a screen reader meets one table. Callers receive
    // only the grid and reach this widget through parentWidget() to parent their cells and to
    // place the table.
    auto *table = new QWidget(parent);
    table->setObjectName(name);
    QStringList names;
    for (const ColumnHead &head : heads)
        names.append(head.text);
    setAccessibleTable(table, names);
    table->setAccessibleName(heading); // named once a table, as naming makes Qt's interface of it
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    // A head that is not shown leaves its place in row 0 empty, which describeCells() later finds
    // as a missing item.
    for (std::size_t column = 0; column < heads.size(); ++column)
        if (heads[column].shown)
            grid->addWidget(cell(table, QString(), heads[column].text, heads[column].alignment), 0,
                            static_cast<int>(column));
    return grid;
}

// Each cell of a table also says its column's head and its row's first
// cell ("2:30.25, 最高タイム, レベル 3"), for a screen reader that reads the
// window line by line rather than as a table.
void describeCells(QGridLayout *grid, const QString &rowName)
{
    // Row 0 holds the heads, so the cells start at row 1. This has to run after the table is
    // filled, because it sees only what is in the grid by then.
    for (int row = 1; row < grid->rowCount(); ++row) {
        const QLayoutItem *first = grid->itemAtPosition(row, 0);
        const auto *rowHead = first ? qobject_cast<QLabel *>(first->widget()) : nullptr;
        for (int column = 0; column < grid->columnCount(); ++column) {
            const QLayoutItem *item = grid->itemAtPosition(row, column);
            const QLayoutItem *head = grid->itemAtPosition(0, column);
            QWidget *widget = item ? item->widget() : nullptr;
            const auto *headLabel = head ? qobject_cast<QLabel *>(head->widget()) : nullptr;
            if (!widget || !rowHead)
                continue;
            // The row name is a pattern: "レベル %1" with a first cell of "3" gives "レベル 3". Under a
            // column without a shown head, that alone is the description.
            const QString of = rowName.arg(rowHead->text());
            widget->setAccessibleDescription(headLabel ? QStringLiteral("%1, %2").arg(headLabel->text(), of) : of);
        }
    }
}

} // namespace

// Only the close row exists at first; the records appear with the first rebuild().
RecordsWindow::RecordsWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("recordsWindow"));
    setWindowTitle(tr("ポムルの記録"));
    layout = new QVBoxLayout(this);
    addCloseRow(this, layout, tr("閉じる"));
}

void RecordsWindow::showBook(const records::RecordBook &shown, std::int64_t seen, const QString &directory)
{
    // All three are stored before the rebuild, which reads them: the stamp decides the marks and
    // the directory locates the recordings. Names already in the refused set stay there.
    book = shown;
    seenBefore = seen;
    recordingsDirectory = directory;
    rebuild();
}

void RecordsWindow::recordingRefused(const QString &path)
{
    // Only the file name is kept, because recordingCell() looks up the name the graduation
    // carries, not a full path.
    refused.insert(QFileInfo(path).fileName());
    rebuild();
}

void RecordsWindow::rebuild()
{
    if (content) {
        // Later: a Watch button of its rows may be asking for this.
        layout->removeWidget(content);
        // Deletion waits for the event loop, so the old rows are detached at once; a search by
        // object name then finds the new cells and not their predecessors.
        content->hide();
        content->setParent(nullptr); // the window holds only the rows it shows
        content->deleteLater();
    }
    content = new QWidget(this);
    content->setObjectName(QStringLiteral("records"));
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    addLevels(rows);
    addGraduations(rows);
    addTotals(rows);
    // Index 0 keeps the records above the close row, which the constructor put into the layout
    // first.
    layout->insertWidget(0, content);
}

QLabel *RecordsWindow::newMark(QWidget *table, const QString &name, std::int64_t stamp)
{
    // A stamp equal to the one seen counts as old: with 5 seen, 5 gets no mark and 6 does. Callers
    // must expect null.
    if (stamp <= seenBefore) // as records::isNew() says of the book when the window was opened
        return nullptr;
    auto *mark = cell(table, name, tr("新記録"));
    QPalette palette = mark->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    mark->setPalette(palette);
    QFont font = mark->font();
    font.setBold(true);
    mark->setFont(font);
    return mark;
}

void RecordsWindow::addLevels(QVBoxLayout *into)
{
    const QString title = tr("レベルごとの記録");
    into->addWidget(heading(content, title));
    QGridLayout *grid = newTable(content, QStringLiteral("levelsTable"), title,
                                 {{tr("レベル")}, {tr("最高タイム")}, {tr("クリア／挑戦")},
                                  {tr("新記録", "the column of the marks"), Qt::AlignLeft, false}});
    QWidget *table = grid->parentWidget();
    // The level doubles as the grid row below the heads, while the array counts from 0: level 3
    // reads levels[2] and fills row 3.
    for (int level = 1; level <= records::kLevelCount; ++level) {
        const records::LevelRecord &record = book.levels[static_cast<std::size_t>(level - 1)];
        const QString name = QStringLiteral("level%1").arg(level);
        const QString best = record.bestClearUs ? recordTime(*record.bestClearUs) : QStringLiteral("—");
        grid->addWidget(cell(table, name, QString::number(level), Qt::AlignRight), level, 0);
        grid->addWidget(cell(table, name + QStringLiteral("Best"), best, Qt::AlignRight), level, 1);
        grid->addWidget(cell(table, name + QStringLiteral("Clears"),
                             QStringLiteral("%1 / %2").arg(record.clears).arg(record.attempts), Qt::AlignRight),
                        level, 2);
        // Without a clear there is no best time, so its stamp is not looked at.
        if (record.bestClearUs)
            if (QLabel *mark = newMark(table, name + QStringLiteral("New"), record.bestStamp))
                grid->addWidget(mark, level, 3);
    }
    describeCells(grid, tr("レベル %1"));
    into->addWidget(table);
}

void RecordsWindow::addGraduations(QVBoxLayout *into)
{
    const QString title = tr("卒業の記録（ベスト10）");
    auto *head = new QHBoxLayout;
    head->addWidget(heading(content, title));
    head->addStretch();
    if (const std::optional<int> fewest = records::fewestFailures(book))
        head->addWidget(cell(content, QStringLiteral("fewestFailures"), tr("最少失敗：%1 回").arg(*fewest)));
    into->addSpacing(8);
    into->addLayout(head);
    // With no graduations the heading stays and one sentence replaces the table.
    if (book.graduations.empty()) {
        into->addWidget(cell(content, QStringLiteral("noGraduation"), tr("まだ卒業の記録はありません。")));
        return;
    }
    QGridLayout *grid = newTable(content, QStringLiteral("graduationsTable"), title,
                                 {{tr("順位")}, {tr("日付"), Qt::AlignLeft}, {tr("タイム")}, {tr("失敗")},
                                  {tr("録画"), Qt::AlignLeft, false},
                                  {tr("新記録", "the column of the marks"), Qt::AlignLeft, false}});
    QWidget *table = grid->parentWidget();
    // The rank is simply the position in the book; nothing is sorted here. Index 0 becomes rank 1
    // in grid row 1.
    for (int row = 0; row < static_cast<int>(book.graduations.size()); ++row) {
        const records::GraduationRecord &graduation = book.graduations[static_cast<std::size_t>(row)];
        const QString name = QStringLiteral("graduation%1").arg(row + 1);
        grid->addWidget(cell(table, name, QString::number(row + 1), Qt::AlignRight), row + 1, 0);
        grid->addWidget(cell(table, name + QStringLiteral("Date"), recordDate(graduation.date)), row + 1, 1);
        grid->addWidget(cell(table, name + QStringLiteral("Time"), recordTime(graduation.timeUs), Qt::AlignRight),
                        row + 1, 2);
        grid->addWidget(
            cell(table, name + QStringLiteral("Failures"), QString::number(graduation.failures), Qt::AlignRight),
            row + 1, 3);
        grid->addWidget(recordingCell(table, row, graduation), row + 1, 4);
        if (QLabel *mark = newMark(table, name + QStringLiteral("New"), graduation.stamp))
            grid->addWidget(mark, row + 1, 5);
    }
    describeCells(grid, tr("%1位"));
    into->addWidget(table);
}

// Watch, or why the recording cannot be watched.
QWidget *RecordsWindow::recordingCell(QWidget *table, int row, const records::GraduationRecord &graduation)
{
    const QString name = QStringLiteral("graduation%1Recording").arg(row + 1);
    const QString file = QString::fromStdString(graduation.recording);
    const QString path = QDir(recordingsDirectory).filePath(file);
    // The disk is looked at once per rebuild, so a button stays until the next one even if its
    // file goes away. A file both refused and gone is reported as gone.
    if (file.isEmpty() || !QFileInfo(path).isFile())
        return cell(table, name, tr("録画がありません"));
    if (refused.contains(file))
        return cell(table, name, tr("録画が読めません"));
    auto *watch = new QPushButton(tr("見る"), table);
    watch->setObjectName(name);
    // Which graduation it plays, for a screen reader: they all say 見る.
    watch->setAccessibleName(tr("%1位 %2 %3 を見る")
                                 .arg(row + 1)
                                 .arg(recordDate(graduation.date), recordTime(graduation.timeUs)));
    // The path is captured by value, as the local is gone by the time of the click. A receiver may
    // call recordingRefused() during this signal, which rebuilds the rows while this button is
    // still emitting.
    connect(watch, &QPushButton::clicked, this, [this, path] { emit watchAsked(path); });
    return watch;
}

// Each arg() call fills the lowest marker left, so the calls must keep the order of the numbers
// even if a translation moves the markers.
void RecordsWindow::addTotals(QVBoxLayout *into)
{
    into->addSpacing(8);
    into->addWidget(heading(content, tr("合計")));
    into->addWidget(cell(content, QStringLiteral("totals"),
                         tr("受けた試験：%1 回　卒業：%2 回　プレイ時間：%3")
                             .arg(book.totals.examinationsStarted)
                             .arg(book.totals.graduations)
                             .arg(totalTime(book.totals.playedUs))));
}

} // namespace app
