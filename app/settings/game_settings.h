#pragma once
// What the player chooses and the game remembers between runs: the sound,
// its volume, the automatic pause, the language and playing by ear. Kept in an INI file in
// the desktop's configuration directory ($XDG_CONFIG_HOME/pomuru/pomuru.conf,
// ~/.config/pomuru/pomuru.conf when that is not set), written when anything
// changes, off the window's thread.
//
// The file is read without blocking, a regular file only, and at most
// kMaxSettingsFileBytes of it (the game writes under 200 bytes). One that
// is too large, is not an INI file of the game's keys, or is not text, is
// damaged: it is moved aside (pomuru.conf.damaged-DATE, the last three
// kept), one line says so, and the game plays with the defaults. A value
// the game cannot use costs that setting alone (one line names it); a key
// the game does not know, as a newer version writes, is ignored and kept.
//
// It is written as a new file of its own name, made exclusive and never
// through a link, then renamed into place. Where pomuru.conf is a link (a
// player who keeps dotfiles elsewhere), the game writes through it, to the
// file it points to, only when that is a regular file the game read as its
// settings; a link to anything else, and anything there that is not a
// regular file, is reported once and left alone: the game plays on with
// what the player chooses, for this run. One that cannot be written says so
// once, likewise.

#include "app/settings/game_language.h"

#include <QString>

#include <memory>

namespace app {

inline constexpr qint64 kMaxSettingsFileBytes = 64 * 1024;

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
    bool playByEar{}; // the balls' tones and the gauges' chimes

    // The volume as a share of the cues' own level.
    int volumePercent() const { return volume * 100 / kVolumeSteps; }

    friend bool operator==(const GameSettings &, const GameSettings &) = default;
};

class SettingsFile {
public:
    // The file in the desktop's configuration directory.
    SettingsFile();
    explicit SettingsFile(QString path);
    // Waits for the last change to be written, a few seconds at most.
    ~SettingsFile();
    SettingsFile(const SettingsFile &) = delete;
    SettingsFile &operator=(const SettingsFile &) = delete;

    const QString &path() const;

    GameSettings load();
    // Writes them now, on this thread; returns whether they were written.
    bool save(const GameSettings &settings);
    // Writes them on the file's own thread, in order, the latest change
    // replacing one not yet begun; returns at once.
    void saveLater(const GameSettings &settings);
    // Waits until what saveLater() was given is written, at most `ms`;
    // false when it is not written by then.
    bool finishSaves(int ms = 3000);

    struct State;

private:
    std::shared_ptr<State> state; // shared with the writing thread, which may outlive a hung disk
};

} // namespace app
