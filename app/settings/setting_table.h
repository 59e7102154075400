#pragma once
// The player's settings, one entry each: the key the settings file keeps it
// under, its default, the values it may take and how the settings window
// offers it, with its label's Japanese source text (the English comes from
// the translation, in the settings window's context). The settings file,
// the settings window and the game's flow all follow this table, so a new
// setting is its entry, its field in GameSettings and what it changes in the
// game (app/setting_effects.cpp).

#include "app/settings/game_settings.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <span>
#include <string_view>

namespace app {

// How a setting is chosen, and so the control the window offers it with.
enum class SettingKind {
    Switch, // on or off: a check box
    Steps,  // a step of a short scale: a slider with a tick at each step
    Named,  // one of a few values by name: a list to choose from
};

// One value of a Named setting.
struct NamedValue {
    int value;                 // as the setting's field holds it
    const char *inFile;        // as the settings file writes it
    const char *label;         // as the window offers it: the Japanese source text
    bool translated = true;    // false: the same in every language (a language's own name)
};

// Where GameSettings holds a setting, as a number: a switch 0 or 1, a step
// its number, a named value its value.
struct SettingField {
    int (*get)(const GameSettings &);
    void (*set)(GameSettings &, int);
};

struct Setting {
    const char *key; // in the settings file, "group/name"
    SettingKind kind;
    SettingField field;
    int byDefault;
    int lowest = 0; // the scale of Steps
    int highest = 1;
    std::span<const NamedValue> named = {}; // what a Named setting offers, in the window's order
    const char *control;                    // the window's control, by object name
    const char *label;          // a check box's text, or the label before the control
    const char *note = nullptr; // a line under the control, with its object name
    const char *noteName = nullptr;
    const char *needs = nullptr; // the key of a switch it can be chosen with only when on
};

// The context the settings' texts are translated in.
inline constexpr const char *kSettingTextContext = "app::SettingsWindow";

// Every setting, in the window's order.
std::span<const Setting> settingTable();
// The setting kept under `key`; none for a key the game does not know.
const Setting *findSetting(std::string_view key);

// The value a settings file's text stands for; none when it is no value of
// the setting.
std::optional<int> readSetting(const Setting &setting, const QString &inFile);
// What the settings file keeps for `value`.
QVariant settingInFile(const Setting &setting, int value);

} // namespace app
