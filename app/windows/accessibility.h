#pragma once
// What a screen reader finds of the game beyond what Qt's widgets say of
// themselves: a role where Qt's own would mislead (a frameless window is a
// window, a picture box a panel or the playfield), a description asked for
// only when the player's reader wants it, and stand-ins for what the game
// paints rather than shows as a widget (the gauges, the certificate's
// wording, the news it announces), and tables where a window lays out a
// table as a grid of labels (the records). The object names keep the designer's
// names; only what the reader says changes.

#include <QAccessible>
#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace app {

// Gives `widget` the accessible role `role` in place of the one Qt would
// give it and, where `describe` is given, the description it answers when
// asked (nothing is sent meanwhile). Call it before the widget is shown.
void setAccessibleRole(QWidget *widget, QAccessible::Role role, std::function<QString()> describe = {});

// Makes `table`, a widget whose QGridLayout lays out rows of labels (and
// buttons) under a first row of column heads, a table for a screen reader
// (accessible_table.h says what it finds); `columnNames` names each column,
// the ones whose head the window does not show too. Call it before the
// table's cells are made.
void setAccessibleTable(QWidget *table, QStringList columnNames);

// Names the row of buttons at the foot of a dialog (Qt leaves it unnamed)
// and the dialog's menu bar, should it have one, for a screen reader.
void nameDialogParts(QWidget *dialog);

// A widget that paints nothing and takes no clicks, standing where the
// window paints what a screen reader should find as an object.
class StandIn : public QWidget {
    Q_OBJECT
public:
    StandIn(QWidget *parent, QAccessible::Role role, const QRect &geometry, const QString &name);
};

// A gauge as a progress indicator: its value from 0 to `maximum`, ready
// (full) from `readyFrom`. A screen reader is told of a change when the
// gauge becomes ready, when it empties, and otherwise at most four times a
// second; asked, it always hears the value of now.
class GaugeMeter : public StandIn {
    Q_OBJECT
public:
    GaugeMeter(QWidget *parent, const QRect &geometry, const QString &name, int maximum, int readyFrom);

    void setValue(int value);
    int value() const { return current; }
    int maximum() const { return top; }

private:
    int current = 0;
    int top;
    int readyFrom;
    QElapsedTimer lastTold;
};

} // namespace app
