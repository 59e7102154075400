#include "app/setting_effects.h"

#include "app/settings/setting_table.h"

#include <array>

namespace app {

namespace {

// In this order: a new volume reaches the players before a sound switched
// on opens them.
constexpr std::array<SettingEffect, 4> kEffects{{
    {.key = "play/pause_when_left",
     .intoWindow = [](ExamWindow &window, const GameSettings &settings) { window.setAutoPause(settings.autoPause); }},
    {.key = "sound/volume",
     .intoServices = [](ExamWindow::Services &services,
                        const GameSettings &settings) { services.volumePercent = settings.volumePercent(); },
     // the running players take it as they play
     .intoWindow = [](ExamWindow &window, const GameSettings &settings) { window.setVolume(settings.volumePercent()); }},
    {.key = "sound/on",
     .intoServices = [](ExamWindow::Services &services, const GameSettings &settings) { services.sound = settings.sound; },
     .intoWindow = [](ExamWindow &window, const GameSettings &settings) { window.setSound(settings.sound); }},
    {.key = "sound/by_ear",
     .intoWindow = [](ExamWindow &window, const GameSettings &settings) { window.setPlayByEar(settings.playByEar); }},
}};

// A row whose key the table does not hold (tst_setting_table refuses one)
// is told every change rather than none.
bool changed(const SettingEffect &effect, const GameSettings &before, const GameSettings &now)
{
    const Setting *setting = findSetting(effect.key);
    return !setting || setting->field.get(before) != setting->field.get(now);
}

} // namespace

std::span<const SettingEffect> settingEffects()
{
    return kEffects;
}

ExamWindow *openWithSettings(ExamWindow::Services services, const GameSettings &settings,
                             const std::function<ExamWindow *(ExamWindow::Services)> &make)
{
    for (const SettingEffect &effect : kEffects)
        if (effect.intoServices)
            effect.intoServices(services, settings);
    ExamWindow *window = make(std::move(services));
    if (!window)
        return nullptr;
    for (const SettingEffect &effect : kEffects)
        if (!effect.intoServices)
            effect.intoWindow(*window, settings);
    return window;
}

void followSettings(ExamWindow &window, const GameSettings &before, const GameSettings &now)
{
    for (const SettingEffect &effect : kEffects)
        if (changed(effect, before, now))
            effect.intoWindow(window, now);
}

} // namespace app
