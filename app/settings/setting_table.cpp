/*
 * Holds the table of the player's settings and converts each value between the file's text and the
 * int that all kinds share. Reading and writing both choose the conversion by the setting's kind,
 * and must stay mirror images for a saved value to load again. The table is constant and lives for
 * the whole run, so the span and pointers handed out stay valid.
 */
#include "app/settings/setting_table.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <type_traits>

namespace app {

namespace {

// The field `member` of GameSettings, as a number.
template <auto member>
constexpr SettingField fieldOf()
{
    using Value = std::remove_cvref_t<decltype(std::declval<GameSettings &>().*member)>;
    // The member is a template argument, so the lambdas capture nothing. The cast back checks no
    // range: a value from the file must pass readSetting() first.
    return {[](const GameSettings &settings) { return static_cast<int>(settings.*member); },
            [](GameSettings &settings, int value) { settings.*member = static_cast<Value>(value); }};
}

// Players' files hold the inFile words; if one is renamed, readSetting() refuses the old word and
// the language falls back to its default.
constexpr std::array<NamedValue, 3> kLanguages{{
    {.value = static_cast<int>(LanguageChoice::Desktop),
     .inFile = "desktop",
     .label = QT_TRANSLATE_NOOP("app::SettingsWindow", "デスクトップに合わせる")},
    {.value = static_cast<int>(LanguageChoice::Japanese), .inFile = "ja", .label = "日本語", .translated = false},
    {.value = static_cast<int>(LanguageChoice::English), .inFile = "en", .label = "English", .translated = false},
}};

// A key is both the name in the settings file and what the rows of setting_effects.cpp look up, so
// renaming one loses the saved value and parts the row from its setting.
constexpr std::array<Setting, 5> kSettings{{
    {.key = "sound/on",
     .kind = SettingKind::Switch,
     .field = fieldOf<&GameSettings::sound>(),
     .byDefault = true,
     .control = "sound",
     .label = QT_TRANSLATE_NOOP("app::SettingsWindow", "効果音を鳴らす　(M)")},
    {.key = "sound/volume",
     .kind = SettingKind::Steps,
     .field = fieldOf<&GameSettings::volume>(),
     .byDefault = GameSettings::kVolumeSteps, // as the cues were made
     .lowest = 1,
     .highest = GameSettings::kVolumeSteps,
     .control = "volume",
     .label = QT_TRANSLATE_NOOP("app::SettingsWindow", "音量"),
     .needs = "sound/on"},
    {.key = "sound/by_ear",
     .kind = SettingKind::Switch,
     .field = fieldOf<&GameSettings::playByEar>(),
     .byDefault = false,
     .control = "playByEar",
     .label = QT_TRANSLATE_NOOP("app::SettingsWindow", "音で遊ぶ"),
     .needs = "sound/on"},
    {.key = "play/pause_when_left",
     .kind = SettingKind::Switch,
     .field = fieldOf<&GameSettings::autoPause>(),
     .byDefault = true,
     .control = "autoPause",
     .label = QT_TRANSLATE_NOOP("app::SettingsWindow", "ウインドウを離れたら一時停止する")},
    {.key = "language/choice",
     .kind = SettingKind::Named,
     .field = fieldOf<&GameSettings::language>(),
     .byDefault = static_cast<int>(LanguageChoice::Desktop),
     .named = kLanguages,
     .control = "language",
     .label = QT_TRANSLATE_NOOP("app::SettingsWindow", "言葉"),
     .note = QT_TRANSLATE_NOOP("app::SettingsWindow", "言葉は次に起動したときから変わります。"),
     .noteName = "languageNote"},
}};

// The caller's test lets one search serve both directions: by word when reading, by number when
// writing.
const NamedValue *namedValue(const Setting &setting, auto matches)
{
    const auto found = std::find_if(setting.named.begin(), setting.named.end(), matches);
    return found == setting.named.end() ? nullptr : &*found;
}

} // namespace

std::span<const Setting> settingTable()
{
    return kSettings;
}

const Setting *findSetting(std::string_view key)
{
    // The view compares characters, not addresses, so a key from another file's literal matches.
    const auto found = std::find_if(kSettings.begin(), kSettings.end(),
                                    [key](const Setting &setting) { return key == setting.key; });
    return found == kSettings.end() ? nullptr : &*found;
}

std::optional<int> readSetting(const Setting &setting, const QString &inFile)
{
    switch (setting.kind) {
    case SettingKind::Switch:
        // The match is exact: "True" or "1" is refused.
        if (inFile == QLatin1String("true"))
            return 1;
        if (inFile == QLatin1String("false"))
            return 0;
        return std::nullopt;
    case SettingKind::Steps: {
        bool number = false;
        const int step = inFile.toInt(&number);
        // Out of range is refused, not clamped: for the volume, 1 to 5, "3" gives 3, while "0",
        // "6" and "loud" give nothing.
        if (!number || step < setting.lowest || step > setting.highest)
            return std::nullopt;
        return step;
    }
    case SettingKind::Named:
        if (const NamedValue *named = namedValue(
                setting, [&inFile](const NamedValue &each) { return inFile == QLatin1String(each.inFile); }))
            return named->value;
        return std::nullopt;
    }
    return std::nullopt;
}

QVariant settingInFile(const Setting &setting, int value)
{
    switch (setting.kind) {
    // A bool, not the int, so that toString() writes "true" or "false", the only words
    // readSetting() takes for a switch.
    case SettingKind::Switch: return value != 0;
    case SettingKind::Steps: return value;
    case SettingKind::Named:
        if (const NamedValue *named =
                namedValue(setting, [value](const NamedValue &each) { return each.value == value; }))
            return QLatin1String(named->inFile);
        break;
    }
    // An invalid value makes SettingsFile skip the key when writing, so what the file held for it
    // stays.
    return {};
}

} // namespace app
