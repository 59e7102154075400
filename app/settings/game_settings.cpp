#include "app/settings/game_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <utility>

namespace app {

namespace {

// The file's keys and their values, written once here.
constexpr const char *kSound = "sound/on";
constexpr const char *kVolume = "sound/volume";
constexpr const char *kAutoPause = "play/pause_when_left";
constexpr const char *kLanguage = "language/choice";

constexpr std::array<std::pair<LanguageChoice, const char *>, 3> kLanguages{{
    {LanguageChoice::Desktop, "desktop"},
    {LanguageChoice::Japanese, "ja"},
    {LanguageChoice::English, "en"},
}};

void say(const QString &line)
{
    std::fprintf(stderr, "pomuru: %s\n", qPrintable(line));
}

std::optional<bool> readSwitch(const QSettings &file, const char *key, bool fallback)
{
    if (!file.contains(QLatin1String(key)))
        return fallback;
    const QString value = file.value(QLatin1String(key)).toString();
    if (value == QLatin1String("true"))
        return true;
    if (value == QLatin1String("false"))
        return false;
    return std::nullopt;
}

// The settings the file holds, or nothing when any of it is not ours.
std::optional<GameSettings> readSettings(const QSettings &file)
{
    const QStringList ours{QLatin1String(kSound), QLatin1String(kVolume), QLatin1String(kAutoPause),
                           QLatin1String(kLanguage)};
    for (const QString &key : file.allKeys())
        if (!ours.contains(key))
            return std::nullopt;
    GameSettings settings;
    const std::optional<bool> sound = readSwitch(file, kSound, settings.sound);
    const std::optional<bool> autoPause = readSwitch(file, kAutoPause, settings.autoPause);
    if (!sound || !autoPause)
        return std::nullopt;
    settings.sound = *sound;
    settings.autoPause = *autoPause;
    if (file.contains(QLatin1String(kVolume))) {
        bool number = false;
        settings.volume = file.value(QLatin1String(kVolume)).toString().toInt(&number);
        if (!number || settings.volume < 1 || settings.volume > GameSettings::kVolumeSteps)
            return std::nullopt;
    }
    if (file.contains(QLatin1String(kLanguage))) {
        const QString name = file.value(QLatin1String(kLanguage)).toString();
        const auto known = std::find_if(kLanguages.begin(), kLanguages.end(),
                                        [&name](const auto &entry) { return name == QLatin1String(entry.second); });
        if (known == kLanguages.end())
            return std::nullopt;
        settings.language = known->first;
    }
    return settings;
}

// Whether the file could be written: its directory is writable, or could be
// made in the nearest one that exists.
bool canWrite(const QFileInfo &info)
{
    if (info.exists())
        return info.isFile() && info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
    QFileInfo dir(info.absolutePath());
    while (!dir.exists() && !dir.isRoot() && dir.absoluteFilePath() != dir.absolutePath())
        dir = QFileInfo(dir.absolutePath());
    return dir.isDir() && dir.isWritable();
}

} // namespace

SettingsFile::SettingsFile()
    : SettingsFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                   + QStringLiteral("/pomuru/pomuru.conf"))
{
}

SettingsFile::SettingsFile(QString path) : file(std::move(path)) {}

GameSettings SettingsFile::load()
{
    const QFileInfo info(file);
    if (!info.exists()) {
        if (!canWrite(info))
            cannotSave();
        return {}; // a first run: nothing chosen yet
    }
    const auto fault = [this](const char *what) {
        say(QStringLiteral("the settings file %1 %2: playing with the default settings")
                .arg(file, QLatin1String(what)));
        return GameSettings{};
    };
    if (!info.isFile())
        return fault("is not a file");
    if (!info.isReadable())
        return fault("cannot be read");
    const QSettings settings(file, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return fault("cannot be read");
    const std::optional<GameSettings> read = readSettings(settings);
    if (!read)
        return fault("is damaged");
    if (!canWrite(info))
        cannotSave();
    return *read;
}

bool SettingsFile::save(const GameSettings &settings)
{
    const QFileInfo info(file);
    bool written = !info.exists() || info.isFile();
    if (written) {
        QDir().mkpath(info.absolutePath());
        QSettings out(file, QSettings::IniFormat);
        out.clear();
        out.setValue(QLatin1String(kSound), settings.sound);
        out.setValue(QLatin1String(kVolume), settings.volume);
        out.setValue(QLatin1String(kAutoPause), settings.autoPause);
        for (const auto &[choice, name] : kLanguages)
            if (choice == settings.language)
                out.setValue(QLatin1String(kLanguage), QLatin1String(name));
        out.sync();
        written = out.status() == QSettings::NoError;
    }
    if (!written)
        cannotSave();
    return written;
}

void SettingsFile::cannotSave()
{
    if (std::exchange(toldCannotSave, true))
        return;
    say(QStringLiteral("cannot save the settings in %1: changes hold until the game ends").arg(file));
}

} // namespace app
