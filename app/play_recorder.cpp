/*
 * Turns what the examination session reports into entries of a recording, each stamped with the
 * game clock at the moment of the call. The event methods and end() each build one entry and hand
 * it to write(), the one place that appends. open() has to succeed first: while no file is open,
 * write() drops the entry without a warning.
 */
#include "app/play_recorder.h"

#include "app/logging/log_categories.h"

#include <QCoreApplication>
#include <QFile>

namespace app {

bool PlayRecorder::open(const QString &path)
{
    if (!file.create(QFile::encodeName(path).toStdString())) {
        qCWarning(lcExam).noquote() << QCoreApplication::translate("app::PlayRecorder", "遊びを %1 に記録できません：%2")
                                           .arg(path, QString::fromStdString(file.failure()));
        return false;
    }
    return true;
}

void PlayRecorder::end()
{
    // A second call finds the file closed and adds no second End entry. PlayRecords needs this: it
    // calls end() from playEnded() and again from its destructor.
    if (recording())
        write(record::RecordedEntry::note(record::EntryKind::End, gameClockUs()));
    file.close();
}

void PlayRecorder::clicked(exam::Control control)
{
    write(record::RecordedEntry::click(control, gameClockUs()));
}

void PlayRecorder::ticked(exam::TimerId timer)
{
    write(record::RecordedEntry::tick(timer, gameClockUs()));
}

void PlayRecorder::answered()
{
    write(record::RecordedEntry::note(record::EntryKind::Answer, gameClockUs()));
}

void PlayRecorder::paused()
{
    write(record::RecordedEntry::note(record::EntryKind::Pause, gameClockUs()));
}

void PlayRecorder::resumed()
{
    write(record::RecordedEntry::note(record::EntryKind::Resume, gameClockUs()));
}

void PlayRecorder::write(const record::RecordedEntry &entry)
{
    if (recording() && !file.append(entry))
        qCWarning(lcExam).noquote() << QCoreApplication::translate("app::PlayRecorder", "遊びの記録はここで止まります：%1")
                                           .arg(QString::fromStdString(file.failure()));
}

} // namespace app
