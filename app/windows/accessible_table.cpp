#include "app/windows/accessible_table.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <map>
#include <utility>

namespace app {

namespace {

QGridLayout *gridOf(const QWidget *table) { return table ? qobject_cast<QGridLayout *>(table->layout()) : nullptr; }

// A place in the grid: row 0 holds the heads, row 1 the table's first row.
struct GridPlace {
    int row = -1;
    int column = -1;
};

GridPlace placeOf(const QWidget *widget)
{
    const QGridLayout *grid = gridOf(widget->parentWidget());
    const int index = grid ? grid->indexOf(widget) : -1;
    GridPlace place;
    if (index < 0)
        return place;
    int rowSpan = 0;
    int columnSpan = 0;
    grid->getItemPosition(index, &place.row, &place.column, &rowSpan, &columnSpan);
    return place;
}

// The cell or head at `row`, `column` of the grid of `table`, as its table
// lists it among its children: the heads first, then row after row.
QAccessibleInterface *partAt(QWidget *table, int row, int column)
{
    QAccessibleInterface *tableInterface = QAccessible::queryAccessibleInterface(table);
    QAccessibleTableInterface *asTable = tableInterface ? tableInterface->tableInterface() : nullptr;
    if (!asTable || row < 0 || column < 0 || column >= asTable->columnCount())
        return nullptr;
    return tableInterface->child(row * asTable->columnCount() + column);
}

// What a cell says of its place: its row, its column, their heads. A row
// is headed by its first cell (the level, the rank), that cell included.
class CellOfTable : public QAccessibleTableCellInterface {
public:
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return partsAt(0, gridPlace().column); }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return partsAt(gridPlace().row, 0); }
    int columnIndex() const override { return gridPlace().column; }
    int rowIndex() const override { return gridPlace().row > 0 ? gridPlace().row - 1 : -1; }
    int columnExtent() const override { return gridPlace().row > 0 ? 1 : 0; }
    int rowExtent() const override { return gridPlace().row > 0 ? 1 : 0; }
    QAccessibleInterface *table() const override { return QAccessible::queryAccessibleInterface(tableWidget()); }

protected:
    virtual QWidget *tableWidget() const = 0;
    virtual GridPlace gridPlace() const = 0;

private:
    QList<QAccessibleInterface *> partsAt(int row, int column) const
    {
        QAccessibleInterface *part = partAt(tableWidget(), row, column);
        return part ? QList<QAccessibleInterface *>{part} : QList<QAccessibleInterface *>{};
    }
};

// A label or button laid out in a table's grid: a cell (a head in the
// first row) with its text as its name; a button stays a button that can
// be pressed.
class WidgetCell : public QAccessibleWidget, public CellOfTable {
public:
    explicit WidgetCell(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Cell) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface && gridPlace().row > 0)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::Role role() const override
    {
        if (button())
            return QAccessible::PushButton;
        return gridPlace().row == 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (const auto *label = qobject_cast<const QLabel *>(widget()))
                return label->text();
            if (const QAbstractButton *pressed = button())
                return pressed->text().remove(QLatin1Char('&'));
        }
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        if (!button())
            return QAccessibleWidget::actionNames();
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && button()) {
            if (button()->isEnabled())
                button()->animateClick(); // as Qt's own buttons: the click comes from the event loop
            return;
        }
        QAccessibleWidget::doAction(action);
    }

protected:
    QWidget *tableWidget() const override { return widget()->parentWidget(); }
    GridPlace gridPlace() const override { return placeOf(widget()); }

private:
    QAbstractButton *button() const { return qobject_cast<QAbstractButton *>(widget()); }
};

// A place the grid leaves empty: a blank cell, or the head of a column
// whose head the window does not show, named as its table says; or, at
// (-1, -1), nowhere: what the table answers when asked for a cell it has
// not, as Qt's AT-SPI bridge would use the null of "no such cell" as a
// cell in places.
class PlaceCell : public QAccessibleInterface, public CellOfTable {
public:
    PlaceCell(QWidget *table, GridPlace place) : tableOf(table), place(place) {}

    bool isValid() const override { return tableOf && gridOf(tableOf); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return tableOf ? tableOf->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(tableOf.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        const TableTag *tag = tableOf ? tableTag(tableOf) : nullptr;
        if (t != QAccessible::Name || place.row != 0 || !tag || place.column >= tag->columnNames.size())
            return QString();
        return tag->columnNames.at(place.column);
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        const QGridLayout *grid = gridOf(tableOf);
        if (!grid || place.row < 0)
            return QRect();
        const QRect inTable = grid->cellRect(place.row, place.column);
        return QRect(tableOf->mapToGlobal(inTable.topLeft()), inTable.size());
    }
    QAccessible::Role role() const override { return place.row == 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !tableOf || !tableOf->isVisible() || place.row < 0;
        state.readOnly = true;
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface && place.row != 0)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

protected:
    QWidget *tableWidget() const override { return tableOf; }
    GridPlace gridPlace() const override { return place; }

private:
    QPointer<QWidget> tableOf;
    const GridPlace place;
};

// The table: its heads, then its rows, each of as many cells as it has
// columns; a place the grid leaves empty is a PlaceCell of its own.
class TableInterface : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TableInterface(QWidget *table) : QAccessibleWidget(table, QAccessible::Table) {}
    ~TableInterface() override
    {
        for (const auto &[place, id] : places)
            QAccessible::deleteAccessibleInterface(id);
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return columnCount() * (rowCount() + 1); }
    QAccessibleInterface *child(int index) const override
    {
        const int columns = columnCount();
        if (index < 0 || index >= childCount())
            return nullptr;
        return part(index / columns, index % columns);
    }
    int indexOfChild(const QAccessibleInterface *wanted) const override
    {
        for (int index = 0; index < childCount(); ++index)
            if (child(index) == wanted)
                return index;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int index = 0; index < childCount(); ++index)
            if (QAccessibleInterface *found = child(index); found && found->rect().contains(x, y))
                return found;
        return nullptr;
    }

    QAccessibleInterface *caption() const override { return nullptr; } // the table's name is its heading
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return part(-1, -1); // nowhere, never null: the bridge reads a cell of what it is given
        return part(row + 1, column);
    }
    QString columnDescription(int column) const override
    {
        const QAccessibleInterface *head = part(0, column);
        return head ? head->text(QAccessible::Name) : QString();
    }
    QString rowDescription(int row) const override
    {
        const QAccessibleInterface *first = cellAt(row, 0);
        return first ? first->text(QAccessible::Name) : QString();
    }
    int columnCount() const override
    {
        const QGridLayout *grid = gridOf(widget());
        return grid ? grid->columnCount() : 0;
    }
    int rowCount() const override
    {
        const QGridLayout *grid = gridOf(widget());
        return grid ? std::max(0, grid->rowCount() - 1) : 0;
    }

    // Records are read, not chosen: nothing in the table is selected.
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    QAccessibleInterface *part(int row, int column) const
    {
        const QGridLayout *grid = gridOf(widget());
        if (!grid)
            return nullptr;
        if (const QLayoutItem *item = row >= 0 ? grid->itemAtPosition(row, column) : nullptr; item && item->widget())
            return QAccessible::queryAccessibleInterface(item->widget());
        const std::pair<int, int> key{row, column};
        if (const auto known = places.find(key); known != places.end())
            return QAccessible::accessibleInterface(known->second);
        auto *place = new PlaceCell(widget(), GridPlace{row, column}); // Qt's accessibility owns its interfaces
        places.emplace(key, QAccessible::registerAccessibleInterface(place));
        return place;
    }

    mutable std::map<std::pair<int, int>, QAccessible::Id> places; // made when first asked for, gone with the table
};

} // namespace

TableTag::TableTag(QWidget *table, QStringList columnNames) : QObject(table), columnNames(std::move(columnNames)) {}

const TableTag *tableTag(const QWidget *widget)
{
    if (!widget)
        return nullptr;
    for (QObject *child : widget->children())
        if (const auto *tag = dynamic_cast<const TableTag *>(child))
            return tag;
    return nullptr;
}

QAccessibleInterface *tablePartInterface(QWidget *widget)
{
    if (tableTag(widget))
        return new TableInterface(widget);
    if (!widget->isWindow() && tableTag(widget->parentWidget()))
        return new WidgetCell(widget);
    return nullptr;
}

} // namespace app
