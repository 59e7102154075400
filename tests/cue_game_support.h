#pragma once
// What cue_game's scripts share: the EVENTS file they write to, the
// window's buttons and menus as a player reaches them, and a look ahead
// at where the balls go.

#include "exam/exam_state.h"
#include "exam/examination.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string_view>

class QAction;
class QPushButton;
class QWidget;

namespace cue_game {

using Clock = std::chrono::steady_clock;

// The EVENTS file; nothing is written while it is not open.
inline std::FILE *events = nullptr;

// Now, in nanoseconds on the steady clock that the recorder stamps with.
std::int64_t nowNs();

void note(const char *format, auto... values)
{
    if (!events)
        return;
    std::fprintf(events, format, values...);
    std::fflush(events);
}

// Found by their object names (app/windows/object_names.h).
QPushButton *button(QWidget *window, std::string_view name);
QAction *menu(QWidget *window, exam::Control item);
// A click on the button, where it is enabled.
void press(QWidget *window, std::string_view name);
void press(QWidget *window, exam::Control control);

// Whether the level fails within `pairs` ticks of both balls when nobody
// presses anything (the ceiling and the bug left where they are).
bool failsWithin(const exam::ExamState &from, int pairs);
// The same, after a 屈折 now.
bool failsAfterDeflect(const exam::ExamState &from, int pairs);

} // namespace cue_game
