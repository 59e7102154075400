// The records window's two lists as a screen reader's tables: every cell
// found by its row and column and back by its index, the heads of every
// column (the ones the window does not show too), blank cells where the
// window shows nothing, an answer for a place beyond the table (Qt's
// bridge reads a cell of it), Watch pressed through the table, and a
// table rebuilt leaving nothing of the old one.

#include "app/windows/records_window.h"

#include <QAccessible>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// One graduation to watch (new since the window was last opened), one
// whose recording is missing; level 1 new, level 3 never cleared.
records::RecordBook someEvenings()
{
    records::RecordBook book;
    book.levels[0] = {.bestClearUs = 11'870'000, .attempts = 9, .clears = 9, .failures = 0, .bestStamp = 5};
    book.levels[1] = {.bestClearUs = 14'320'000, .attempts = 11, .clears = 8, .failures = 3, .bestStamp = 2};
    book.levels[2] = {.bestClearUs = std::nullopt, .attempts = 2, .clears = 0, .failures = 2, .bestStamp = 0};
    book.graduations = {{"2027-01-03T17:05:00", 133'100'000, 2, "play-watched.txt", 6},
                        {"2026-12-28T21:40:00", 166'250'000, 5, "play-missing.txt", 2}};
    book.changeCount = 6;
    return book;
}

QAccessibleInterface *tableOf(QWidget *window, const char *name)
{
    auto *table = window->findChild<QWidget *>(QString::fromLatin1(name));
    return table ? QAccessible::queryAccessibleInterface(table) : nullptr;
}

QString nameOf(QAccessibleInterface *part) { return part ? part->text(QAccessible::Name) : QStringLiteral("(none)"); }

} // namespace

class RecordsTable : public QObject {
    Q_OBJECT
private slots:
    void init();
    void eachListIsATableOfWhatItShows_data();
    void eachListIsATableOfWhatItShows();
    void everyCellIsFoundByItsPlaceAndBack();
    void aPlaceBeyondTheTableIsAnsweredAsNowhere();
    void watchIsPressedThroughTheTable();
    void aRebuiltTableLeavesNothingOfTheOld();

private:
    QTemporaryDir recordings;
    std::unique_ptr<app::RecordsWindow> window;
};

void RecordsTable::init()
{
    QFile watched(recordings.filePath(QStringLiteral("play-watched.txt")));
    QVERIFY(watched.open(QIODevice::WriteOnly));
    window = std::make_unique<app::RecordsWindow>();
    window->showBook(someEvenings(), 3, recordings.path());
}

void RecordsTable::eachListIsATableOfWhatItShows_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("heads");
    QTest::addColumn<QList<QStringList>>("rows");
    const QString level1New = QStringLiteral("新記録");
    QTest::newRow("levels")
        << QByteArray("levelsTable") << QStringLiteral("レベルごとの記録")
        << QStringList{QStringLiteral("レベル"), QStringLiteral("最高タイム"), QStringLiteral("クリア／挑戦"),
                       QStringLiteral("新記録")}
        << QList<QStringList>{{"1", "0:11.87", "9 / 9", level1New},
                              {"2", "0:14.32", "8 / 11", ""},
                              {"3", QStringLiteral("—"), "0 / 2", ""},
                              {"4", QStringLiteral("—"), "0 / 0", ""},
                              {"5", QStringLiteral("—"), "0 / 0", ""},
                              {"6", QStringLiteral("—"), "0 / 0", ""},
                              {"7", QStringLiteral("—"), "0 / 0", ""}};
    QTest::newRow("graduations")
        << QByteArray("graduationsTable") << QStringLiteral("卒業の記録（ベスト10）")
        << QStringList{QStringLiteral("順位"), QStringLiteral("日付"), QStringLiteral("タイム"),
                       QStringLiteral("失敗"), QStringLiteral("録画"), QStringLiteral("新記録")}
        << QList<QStringList>{
               {"1", "2027-01-03 17:05", "2:13.10", "2", QStringLiteral("1位 2027-01-03 17:05 2:13.10 を見る"),
                level1New},
               {"2", "2026-12-28 21:40", "2:46.25", "5", QStringLiteral("録画がありません"), ""}};
}

// Read as a reader reads it: the size, each head, each cell by its row and
// column, a blank cell where the window shows nothing.
void RecordsTable::eachListIsATableOfWhatItShows()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, name);
    QFETCH(QStringList, heads);
    QFETCH(QList<QStringList>, rows);
    QAccessibleInterface *found = tableOf(window.get(), table.constData());
    QVERIFY(found);
    QCOMPARE(found->role(), QAccessible::Table);
    QCOMPARE(found->text(QAccessible::Name), name);
    QAccessibleTableInterface *cells = found->tableInterface();
    QVERIFY(cells);
    QCOMPARE(cells->rowCount(), rows.size());
    QCOMPARE(cells->columnCount(), heads.size());
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < heads.size(); ++column) {
            const QString where = QStringLiteral("%1, %2").arg(row).arg(column);
            QAccessibleInterface *cell = cells->cellAt(row, column);
            QVERIFY2(cell, qPrintable(where));
            QCOMPARE(nameOf(cell), rows[row][column]);
            const bool watch = qobject_cast<QPushButton *>(cell->object());
            QCOMPARE(cell->role(), watch ? QAccessible::PushButton : QAccessible::Cell);
            // What a label cell says is what the label shows.
            if (const auto *label = qobject_cast<QLabel *>(cell->object()))
                QCOMPARE(nameOf(cell), label->text());
            QAccessibleTableCellInterface *place = cell->tableCellInterface();
            QVERIFY2(place, qPrintable(where));
            const QList<QAccessibleInterface *> head = place->columnHeaderCells();
            QCOMPARE(head.size(), 1);
            QCOMPARE(head.first()->role(), QAccessible::ColumnHeader);
            QCOMPARE(nameOf(head.first()), heads[column]);
            QCOMPARE(cells->columnDescription(column), heads[column]);
            const QList<QAccessibleInterface *> rowHead = place->rowHeaderCells();
            QCOMPARE(rowHead.size(), 1);
            QCOMPARE(nameOf(rowHead.first()), rows[row][0]);
        }
    }
}

// A reader that met a cell among the table's children finds its place,
// and from its place the same cell: heads first, then row after row.
void RecordsTable::everyCellIsFoundByItsPlaceAndBack()
{
    for (const char *name : {"levelsTable", "graduationsTable"}) {
        QAccessibleInterface *table = tableOf(window.get(), name);
        QVERIFY(table);
        QAccessibleTableInterface *cells = table->tableInterface();
        QVERIFY(cells);
        const int columns = cells->columnCount();
        QCOMPARE(table->childCount(), columns * (cells->rowCount() + 1));
        for (int index = 0; index < table->childCount(); ++index) {
            QAccessibleInterface *child = table->child(index);
            QVERIFY(child);
            QCOMPARE(child->parent(), table);
            QCOMPARE(table->indexOfChild(child), index);
            if (index < columns) {
                QCOMPARE(child->role(), QAccessible::ColumnHeader);
                QVERIFY2(!nameOf(child).isEmpty(), name); // every column named, shown or not
                continue;
            }
            QAccessibleTableCellInterface *place = child->tableCellInterface();
            QVERIFY(place);
            QCOMPARE(place->rowIndex(), index / columns - 1);
            QCOMPARE(place->columnIndex(), index % columns);
            QCOMPARE(place->table(), table);
            QCOMPARE(cells->cellAt(place->rowIndex(), place->columnIndex()), child);
        }
    }
}

// Qt's AT-SPI bridge reads a cell of what cellAt answers, unchecked, for
// some of a reader's questions: beyond the table it is nowhere, not null.
void RecordsTable::aPlaceBeyondTheTableIsAnsweredAsNowhere()
{
    QAccessibleInterface *table = tableOf(window.get(), "graduationsTable");
    QVERIFY(table);
    QAccessibleTableInterface *cells = table->tableInterface();
    QVERIFY(cells);
    for (const QPoint &place : {QPoint(-1, 0), QPoint(0, -1), QPoint(cells->rowCount(), 0),
                                QPoint(0, cells->columnCount())}) {
        QAccessibleInterface *nowhere = cells->cellAt(place.x(), place.y());
        QVERIFY(nowhere);
        QVERIFY(nowhere->tableCellInterface());
        QCOMPARE(nowhere->tableCellInterface()->rowIndex(), -1);
        QVERIFY(nowhere->tableCellInterface()->rowHeaderCells().isEmpty());
        QCOMPARE(table->indexOfChild(nowhere), -1);
        QVERIFY(nowhere->text(QAccessible::Name).isEmpty());
        QVERIFY(nowhere->state().invisible);
    }
}

void RecordsTable::watchIsPressedThroughTheTable()
{
    QAccessibleInterface *table = tableOf(window.get(), "graduationsTable");
    QVERIFY(table && table->tableInterface());
    QAccessibleInterface *watch = table->tableInterface()->cellAt(0, 4);
    QVERIFY(watch);
    QAccessibleActionInterface *actions = watch->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QSignalSpy asked(window.get(), &app::RecordsWindow::watchAsked);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(asked.wait());
    QCOMPARE(asked.first().first().toString(), recordings.filePath(QStringLiteral("play-watched.txt")));
    // The row without a recording has nothing to press.
    QAccessibleInterface *missing = table->tableInterface()->cellAt(1, 4);
    QVERIFY(!missing->actionInterface() ||
            !missing->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

// The recording refused: the window makes its rows again. The old table's
// blank cells, the game's own, go with it; the new table says why.
void RecordsTable::aRebuiltTableLeavesNothingOfTheOld()
{
    QAccessibleInterface *table = tableOf(window.get(), "graduationsTable");
    QVERIFY(table && table->tableInterface());
    QAccessibleInterface *blank = table->tableInterface()->cellAt(1, 5);
    QVERIFY(blank && !blank->object());
    const QAccessible::Id blankId = QAccessible::uniqueId(blank);
    const QAccessible::Id tableId = QAccessible::uniqueId(table);
    window->recordingRefused(recordings.filePath(QStringLiteral("play-watched.txt")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!QAccessible::accessibleInterface(blankId));
    QVERIFY(!QAccessible::accessibleInterface(tableId));
    QAccessibleInterface *rebuilt = tableOf(window.get(), "graduationsTable");
    QVERIFY(rebuilt && rebuilt->tableInterface());
    QCOMPARE(nameOf(rebuilt->tableInterface()->cellAt(0, 4)), QStringLiteral("録画が読めません"));
}

QTEST_MAIN(RecordsTable)
#include "tst_records_table.moc"
