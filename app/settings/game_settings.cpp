#include "app/settings/game_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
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

std::optional<bool> readSwitch(const QString &value)
{
    if (value == QLatin1String("true"))
        return true;
    if (value == QLatin1String("false"))
        return false;
    return std::nullopt;
}

std::optional<int> readVolume(const QString &value)
{
    bool number = false;
    const int volume = value.toInt(&number);
    if (!number || volume < 1 || volume > GameSettings::kVolumeSteps)
        return std::nullopt;
    return volume;
}

std::optional<LanguageChoice> readLanguage(const QString &value)
{
    const auto known = std::find_if(kLanguages.begin(), kLanguages.end(),
                                    [&value](const auto &entry) { return value == QLatin1String(entry.second); });
    if (known == kLanguages.end())
        return std::nullopt;
    return known->first;
}

// What a settings file holds for the game.
struct FileContent {
    GameSettings settings;
    QStringList badKeys; // ours, with a value the game cannot use: each keeps its default
    bool foreign = false; // not a settings file at all
};

// A key as a settings file of any version of the game writes it
// ("group/name"); anything else means the file is not one.
bool looksLikeOurs(const QString &key)
{
    static const QRegularExpression kKey(QStringLiteral("^[a-z][a-z0-9_]*/[a-z][a-z0-9_]*$"));
    return kKey.match(key).hasMatch();
}

// Reads each of our keys on its own: a bad value costs that setting alone,
// and a key a newer version wrote is left alone.
FileContent readSettings(const QSettings &file)
{
    FileContent content;
    const QStringList keys = file.allKeys();
    content.foreign = !std::all_of(keys.begin(), keys.end(), looksLikeOurs);
    if (content.foreign)
        return content;
    const auto take = [&](const char *key, auto parse, auto &into) {
        if (!file.contains(QLatin1String(key)))
            return;
        if (const auto value = parse(file.value(QLatin1String(key)).toString()))
            into = *value;
        else
            content.badKeys << QLatin1String(key);
    };
    GameSettings &settings = content.settings;
    take(kSound, readSwitch, settings.sound);
    take(kVolume, readVolume, settings.volume);
    take(kAutoPause, readSwitch, settings.autoPause);
    take(kLanguage, readLanguage, settings.language);
    return content;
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
    const FileContent read = readSettings(settings);
    if (read.foreign) {
        replaceOnSave = true;
        return fault("is damaged");
    }
    if (!read.badKeys.isEmpty())
        say(QStringLiteral("the settings file %1 has a value the game cannot use for %2: the default is used instead")
                .arg(file, read.badKeys.join(QLatin1String(", "))));
    if (!canWrite(info))
        cannotSave();
    return read.settings;
}

bool SettingsFile::save(const GameSettings &settings)
{
    const QFileInfo info(file);
    bool written = !info.exists() || info.isFile();
    if (written) {
        QDir().mkpath(info.absolutePath());
        QSettings out(file, QSettings::IniFormat);
        // Keys of a newer version stay for it; a file that was no settings
        // file is replaced.
        if (std::exchange(replaceOnSave, false))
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
