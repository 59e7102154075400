#pragma once
// Playing by ear (the setting 音で遊ぶ): what the examination window tells
// its sound players so a player who cannot see the playfield can follow
// it. Each ball's place at each of its ticks, while it is heard; its tone
// fading once its timer stops or the level is no longer heard (paused,
// hidden, sound off); a chime when a gauge starts to allow its command
// (found as the announcer finds it); and where each cue happens.
// Switched off, it tells nothing.

#include "app/windows/cue_sink.h"
#include "exam/exam_state.h"

#include <array>
#include <optional>

namespace app {

class PlayByEar {
public:
    void setOn(bool on) { enabled = on; }
    bool on() const { return enabled; }

    // A timer has ticked; `heard` as the sound players were told.
    void ticked(exam::TimerId id, const exam::ExamState &now, bool heard, CueSink &sink);
    // After what the window shows changed: a ball that stopped, or is no
    // longer heard, fades; a gauge that has just become ready chimes.
    void shown(const exam::ExamState &before, const exam::ExamState &now, bool heard, CueSink &sink);
    // Whether the level is heard changed (pause, hidden, sound off).
    void follow(const exam::ExamState &now, bool heard, CueSink &sink);

    // Where a cue happens, as a ball's Left; none: in the middle, as made.
    struct Place {
        int ball = 0;
        int left = 0;
        friend bool operator==(const Place &, const Place &) = default;
    };
    static std::optional<Place> placeOf(exam::Cue cue, const exam::ExamState &now);
    // Plays a cue, placed when on.
    void play(exam::Cue cue, const exam::ExamState &now, CueSink &sink) const;

private:
    bool enabled = false;
    std::array<bool, 2> sounding{}; // a tone the players were told of and not yet quieted
};

} // namespace app
