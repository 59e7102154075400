#pragma once
// A recording of play, the one kind the game writes: `pomuru --record FILE`
// and the records' own recording of each play (app/play_keeper.h). Writes
// down, as the player plays, every event the examination's rules handle and
// the moments the replay needs around them (a box answered, a pause), each
// with its time on the game's clock: the microseconds since the examination
// window was loaded. The file is written as its flush policy says
// (record/recording_writer.h): `--record` line by line, so the file is a
// whole recording up to its last line even if the game is killed, followed
// as it grows by the tools that read it; the records' own at each event and
// at least once a second. A file that cannot be written ends the recording,
// with one warning giving the system's reason; the game plays on.

#include "exam/exam_session.h"
#include "record/recording_writer.h"

#include <QString>

#include <cstdint>

namespace app {

class PlayRecorder final : public exam::SessionLog {
public:
    explicit PlayRecorder(record::FlushPolicy policy) : file(policy) {}
    // Starts the file; false (and no recording) if it cannot be created.
    bool open(const QString &path);
    // The game's clock starts now.
    void startClock(const exam::SessionClock &clock) { this->clock = &clock, originUs = clock.nowUs(); }
    // The last line: the window unloaded.
    void end();
    bool recording() const { return file.recording(); }

    void clicked(exam::Control control) override;
    void ticked(exam::TimerId timer) override;
    void answered() override;
    void paused() override;
    void resumed() override;

private:
    void write(const record::RecordedEntry &entry);
    std::int64_t gameClockUs() const { return clock ? clock->nowUs() - originUs : 0; }

    record::RecordingFileWriter file;
    const exam::SessionClock *clock = nullptr;
    std::int64_t originUs = 0;
};

} // namespace app
