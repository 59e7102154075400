#include "app/play_recorder.h"

#include "app/logging/log_categories.h"

namespace app {

bool PlayRecorder::open(const QString &path)
{
    file.setFileName(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCWarning(lcExam).noquote() << "cannot record the play into" << path << ":" << file.errorString();
        return false;
    }
    line.clear();
    writer.begin(line);
    if (file.write(line.data(), static_cast<qint64>(line.size())) != static_cast<qint64>(line.size())
        || !file.flush()) {
        stop(file.errorString());
        return false;
    }
    return true;
}

void PlayRecorder::end()
{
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
    if (!recording())
        return;
    line.clear();
    if (!writer.append(entry, line)) {
        stop(QString::fromStdString(writer.refusal()));
        return;
    }
    // Written through at once: a recording is most wanted when the game
    // did not end well.
    if (file.write(line.data(), static_cast<qint64>(line.size())) != static_cast<qint64>(line.size())
        || !file.flush())
        stop(file.errorString());
}

void PlayRecorder::stop(const QString &why)
{
    qCWarning(lcExam).noquote() << "the recording of the play stops here:" << why;
    file.close();
}

} // namespace app
