#pragma once
// The cue player's one sound stream: the three cues mixed into a single
// endless run of frames that the audio output pulls from; when the player
// plays by ear, the balls' tones and the gauges' chimes with them
// (ear_voices.h), and the cues placed where they happen. A stream that
// stays open plays a cue as soon as it is asked for and to its last
// sample; opening a stream per play would cost the start of the sound and
// could cut its tail.

#include "sound/cue_pcm.h"
#include "sound/ear_voices.h"

#include <QIODevice>

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace sound {

class CueMixer : public QIODevice {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::size_t kVoices = 3; // one per cue
    // A cue that falls further behind its time than this (the sound server
    // stalled) is dropped rather than heard late.
    static constexpr std::chrono::milliseconds kMaxLag{250};

    // Open for reading from the start.
    explicit CueMixer(QObject *parent = nullptr);

    void setCue(std::size_t voice, CuePcm pcm);
    // Plays the voice's cue again from its beginning; `askedAt` is when the
    // game asked for it. `pan` (0 far left .. 1 far right) places it;
    // with none it plays as its file is.
    void start(std::size_t voice, Clock::time_point askedAt, std::optional<double> pan = std::nullopt);
    // A cue, a chime or a tone sounds.
    bool sounding() const;

    // Playing by ear: a ball's tone sounds at `place` from now on, or fades
    // out; a gauge's chime plays from its beginning.
    void moveBall(std::size_t ball, BallPlace place);
    void quietBall(std::size_t ball);
    void startChime(Chime chime, Clock::time_point askedAt);
    // Every cue at `percent` of its own level (0 .. 100).
    void setVolume(int percent);

    // How many plays were dropped for lag since the mixer was made.
    int dropped() const;

    // The clock the mixer reads; tests set their own.
    void setClock(Clock::time_point (*now)()) { clock = now; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    struct Voice {
        CuePcm pcm;
        std::int64_t nextFrame = -1; // -1: silent
        Clock::time_point startedAt{};
        PanGains pan{}; // both sides at the cue's own level: as made
    };
    // Adds the voice's next frames to the mix; false when it is silent.
    bool mixVoice(Voice &v, qint64 frames, Clock::time_point now);

    mutable std::mutex lock; // the output may pull from its own thread
    std::array<Voice, kVoices> voices;
    std::array<Voice, kChimes.size()> chimes;
    std::array<BallTone, kEarBalls> tones{BallTone(0), BallTone(1)};
    std::vector<int> mixBuffer;
    int droppedPlays = 0;
    int volumePercent = 100;
    Clock::time_point (*clock)() = &Clock::now;
};

} // namespace sound
