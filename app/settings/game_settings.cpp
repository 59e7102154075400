#include "app/settings/game_settings.h"

#include "app/settings/setting_table.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace app {

namespace {

void say(const QString &line)
{
    std::fprintf(stderr, "pomuru: %s\n", qPrintable(line));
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
    for (const Setting &setting : settingTable()) {
        const QString key = QLatin1String(setting.key);
        if (!file.contains(key))
            continue;
        if (const auto value = readSetting(setting, file.value(key).toString()))
            setting.field.set(content.settings, *value);
        else
            content.badKeys << key;
    }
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

GameSettings::GameSettings()
{
    for (const Setting &setting : settingTable())
        setting.field.set(*this, setting.byDefault);
}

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
        for (const Setting &setting : settingTable())
            if (const QVariant value = settingInFile(setting, setting.field.get(settings)); value.isValid())
                out.setValue(QLatin1String(setting.key), value);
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
