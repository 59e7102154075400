#pragma once
// The records window (記録): each level's best time with its clears and
// attempts, the ten best graduations with the fewest failures beside them,
// and the totals, in the game's language. What was set since the window was
// last opened is marked. Each graduation whose recording is kept can be
// watched again; one whose recording is missing, or that the game could not
// read, says so on its row. A screen reader finds the two lists as tables,
// with their rows, columns and heads.

#include "records/record_book.h"

#include <QDialog>
#include <QSet>
#include <QString>

#include <cstdint>

class QGridLayout;
class QLabel;
class QVBoxLayout;

namespace app {

class RecordsWindow : public QDialog {
    Q_OBJECT
public:
    explicit RecordsWindow(QWidget *parent = nullptr);

    // Shows `book`, marking the records set after the change `seenBefore`;
    // the graduations' recordings are files in `recordingsDirectory`.
    void showBook(const records::RecordBook &book, std::int64_t seenBefore, const QString &recordingsDirectory);
    // The recording at `path` could not be played: its row says so from now on.
    void recordingRefused(const QString &path);

signals:
    // Watch, on the row of the graduation recorded in `path`.
    void watchAsked(const QString &path);

private:
    void rebuild();
    void addLevels(QVBoxLayout *into);
    void addGraduations(QVBoxLayout *into);
    void addTotals(QVBoxLayout *into);
    QWidget *recordingCell(QWidget *table, int row, const records::GraduationRecord &graduation);
    QLabel *newMark(QWidget *table, const QString &name, std::int64_t stamp);

    records::RecordBook book;
    std::int64_t seenBefore = 0;
    QString recordingsDirectory;
    QSet<QString> refused; // recordings the reader would not take
    QWidget *content = nullptr;
    QVBoxLayout *layout = nullptr;
};

} // namespace app
