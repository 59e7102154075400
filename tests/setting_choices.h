#pragma once
// Choices a player might make, for each setting of the table, and the
// texts the settings file keeps them as, written here by hand from the
// file's format rather than by the game's own writer.

#include "app/settings/setting_table.h"

#include <QString>

namespace settingtest {

// A value of `setting` that is not its default.
inline int awayFromDefault(const app::Setting &setting)
{
    switch (setting.kind) {
    case app::SettingKind::Switch: return setting.byDefault == 0 ? 1 : 0;
    case app::SettingKind::Steps: return setting.byDefault == setting.lowest ? setting.highest : setting.lowest;
    case app::SettingKind::Named:
        for (const app::NamedValue &named : setting.named)
            if (named.value != setting.byDefault)
                return named.value;
        break;
    }
    return setting.byDefault;
}

// Every setting away from its default.
inline app::GameSettings everyAwayFromDefault()
{
    app::GameSettings settings;
    for (const app::Setting &setting : app::settingTable())
        setting.field.set(settings, awayFromDefault(setting));
    return settings;
}

// How the settings file writes `value`.
inline QString fileText(const app::Setting &setting, int value)
{
    switch (setting.kind) {
    case app::SettingKind::Switch: return value != 0 ? QStringLiteral("true") : QStringLiteral("false");
    case app::SettingKind::Steps: return QString::number(value);
    case app::SettingKind::Named:
        for (const app::NamedValue &named : setting.named)
            if (named.value == value)
                return QLatin1String(named.inFile);
        break;
    }
    return {};
}

// A text in the place of `setting` that is none of its values.
inline QString badFileText(const app::Setting &setting)
{
    switch (setting.kind) {
    case app::SettingKind::Switch: return QStringLiteral("maybe");
    case app::SettingKind::Steps: return QString::number(setting.highest + 1);
    case app::SettingKind::Named: return QStringLiteral("tlh");
    }
    return {};
}

} // namespace settingtest
