#pragma once
// What the player's settings change in the examination window: a row for
// each setting of the table that reaches it, with what the window is
// loaded with and what a change does while it is open. The language has no
// row: the game takes it at its next start (main.cpp).

#include "app/settings/game_settings.h"
#include "app/windows/exam_window.h"

#include <functional>
#include <span>

namespace app {

struct SettingEffect {
    const char *key; // the setting's, in the setting table
    // What the window must know as it loads (its load handler opens the
    // sound players); none when it can be told once it is made.
    void (*intoServices)(ExamWindow::Services &services, const GameSettings &settings) = nullptr;
    // Tells the window the setting as it is now.
    void (*intoWindow)(ExamWindow &window, const GameSettings &settings) = nullptr;
};

std::span<const SettingEffect> settingEffects();

// The one road of the settings into an examination window, the game's or
// a viewer's: `make` makes the window with `services` and what it must know
// as it loads; the window is told the rest once made. Returns the window.
ExamWindow *openWithSettings(ExamWindow::Services services, const GameSettings &settings,
                             const std::function<ExamWindow *(ExamWindow::Services)> &make);
// Tells a running window each setting that is not as it was.
void followSettings(ExamWindow &window, const GameSettings &before, const GameSettings &now);

} // namespace app
