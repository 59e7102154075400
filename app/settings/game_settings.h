#pragma once
// What the player chooses and the game remembers between runs: the sound,
// its volume, the automatic pause and the language. Kept in an INI file in
// the desktop's configuration directory ($XDG_CONFIG_HOME/pomuru/pomuru.conf,
// ~/.config/pomuru/pomuru.conf when that is not set), written at once when
// anything changes.
//
// A settings file that cannot be read, is damaged or is not a file gives
// the defaults and one line on standard error; a value the game cannot use
// costs that setting alone (one line names it); a key the game does not
// know, as a newer version writes, is ignored and kept in the file. One
// that cannot be written says so once, and the game plays on with what the
// player chose.

#include "app/settings/game_language.h"

#include <QString>

namespace app {

// Each setting is an entry of the setting table (setting_table.h), which
// gives its default, its values and its key in the file.
struct GameSettings {
    static constexpr int kVolumeSteps = 5;

    // Every setting at its default.
    GameSettings();

    bool sound{};
    int volume{}; // 1 (softest) .. kVolumeSteps (as the cues were made)
    bool autoPause{};
    LanguageChoice language{};

    // The volume as a share of the cues' own level.
    int volumePercent() const { return volume * 100 / kVolumeSteps; }

    friend bool operator==(const GameSettings &, const GameSettings &) = default;
};

class SettingsFile {
public:
    // The file in the desktop's configuration directory.
    SettingsFile();
    explicit SettingsFile(QString path);

    const QString &path() const { return file; }

    GameSettings load();
    // Returns whether it was written.
    bool save(const GameSettings &settings);

private:
    void cannotSave(); // says so once a run

    QString file;
    bool toldCannotSave = false;
    bool replaceOnSave = false; // what was there is no settings file
};

} // namespace app
