#pragma once
// A grid of labels and buttons as a table for a screen reader: the widget
// whose QGridLayout lays them out is the table, the grid's first row its
// columns' heads and each later row a row of it, headed by its first cell.
// A reader finds the number of rows and columns, each column's head, and
// each cell by its row and column, as the grid shows them; a place the grid
// leaves empty is a blank cell, and a column whose head the window does not
// show is still named. The widgets stay as they are drawn.

#include <QAccessible>
#include <QObject>
#include <QStringList>

class QWidget;

namespace app {

// What makes a widget such a table: a child of it, so it lives as long as
// the widget and the game's accessibility factory finds it there.
class TableTag : public QObject {
public:
    TableTag(QWidget *table, QStringList columnNames);
    // Each column's name, as its head reads, or what the column holds
    // where the window shows no head for it.
    const QStringList columnNames;
};

// The tag of `widget`, or nullptr where it is no table.
const TableTag *tableTag(const QWidget *widget);

// The interface for `widget` when it is a tagged table or one of its cells
// (a widget laid out in its grid); nullptr for any other. Qt's
// accessibility owns what it returns.
QAccessibleInterface *tablePartInterface(QWidget *widget);

} // namespace app
