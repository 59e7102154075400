#pragma once
// The small settings window: a control for each setting of the setting
// table, in its order (the sound, its volume, the automatic pause and the
// language). Every change is reported at once; the game keeps it.

#include "app/settings/game_settings.h"
#include "app/windows/setting_control.h"

#include <QDialog>

#include <vector>

namespace app {

class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit SettingsWindow(const GameSettings &settings, QWidget *parent = nullptr);

    // Shows `settings` without reporting a change (the M key switched the sound).
    void showSettings(const GameSettings &settings);
    const GameSettings &settings() const { return chosen; }

signals:
    void changed(const app::GameSettings &settings);

private:
    void take();
    // A setting that needs a switch on can be chosen only while it is.
    void followSwitches();

    GameSettings chosen;
    std::vector<SettingControl> controls;
};

} // namespace app
