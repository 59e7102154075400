#pragma once
// A recording of play, the one kind the game writes: `pomuru --record FILE`
// and the records' own recording of each play (app/play_keeper.h). Writes
// down, as the player plays, every event the examination's rules handle and
// the moments the replay needs around them (a box answered, a pause), each
// with its time on the game's clock: the microseconds since the examination
// window was loaded. Every line goes to the file as it happens, so the file
// is a whole recording up to the last event even if the game is killed. A
// file that cannot be written ends the recording, with one warning; the game
// plays on.

#include "exam/exam_session.h"
#include "record/recording_writer.h"

#include <QFile>
#include <QString>

#include <cstdint>

namespace app {

class PlayRecorder final : public exam::SessionLog {
public:
    // How the file is written through: `--record` is followed line by line
    // by the tools that read it as it grows; the records' own recording
    // needs only to survive a kill. Today both are flushed at every line.
    enum class Flush { EachLine, RecordsOwn };

    explicit PlayRecorder(Flush flush) : flush(flush) {}
    Flush flushing() const { return flush; }

    // Starts the file; false (and no recording) if it cannot be created.
    bool open(const QString &path);
    // The game's clock starts now.
    void startClock(const exam::SessionClock &clock) { this->clock = &clock, originUs = clock.nowUs(); }
    // The last line: the window unloaded.
    void end();
    bool recording() const { return file.isOpen(); }

    void clicked(exam::Control control) override;
    void ticked(exam::TimerId timer) override;
    void answered() override;
    void paused() override;
    void resumed() override;

private:
    void write(const record::RecordedEntry &entry);
    void stop(const QString &why);
    std::int64_t gameClockUs() const { return clock ? clock->nowUs() - originUs : 0; }

    Flush flush;
    QFile file;
    record::RecordingWriter writer;
    std::string line;
    const exam::SessionClock *clock = nullptr;
    std::int64_t originUs = 0;
};

} // namespace app
