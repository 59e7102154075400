#pragma once
// The small settings window: the sound, its volume, the automatic pause and
// the language. Every change is reported at once; the game keeps it.

#include "app/settings/game_settings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QSlider;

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

    GameSettings chosen;
    QCheckBox *sound = nullptr;
    QSlider *volume = nullptr;
    QCheckBox *autoPause = nullptr;
    QComboBox *language = nullptr;
};

} // namespace app
