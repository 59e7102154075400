/*
 * Builds a form from the setting table and keeps a copy of the settings in step with its controls.
 * Values go out to the controls silently when settings are shown, and come back from all of them
 * when the player changes one, after which the copy is reported. Both paths end by enabling or
 * disabling the controls that depend on a switch.
 */
#include "app/windows/settings_window.h"

#include "app/windows/close_row.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace app {

SettingsWindow::SettingsWindow(const GameSettings &settings, QWidget *parent)
    : QDialog(parent), chosen(settings)
{
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowTitle(tr("ポムルの設定"));

    // A check box is its own label; any other control has its label before it.
    auto *form = new QFormLayout;
    for (const Setting &setting : settingTable()) {
        // Growing the vector may move earlier elements, so this reference is good only within the
        // current pass.
        const SettingControl &control = controls.emplace_back(setting, this);
        if (setting.kind == SettingKind::Switch)
            form->addRow(control.widget());
        else
            form->addRow(settingText(setting.label), control.widget());
        if (setting.note) {
            auto *note = new QLabel(settingText(setting.note), this);
            note->setObjectName(QLatin1String(setting.noteName));
            form->addRow(note);
        }
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    addCloseRow(this, layout, tr("閉じる"));

    showSettings(settings);
    for (const SettingControl &control : controls)
        control.whenChanged([this] { take(); });
}

void SettingsWindow::showSettings(const GameSettings &settings)
{
    chosen = settings;
    for (const SettingControl &control : controls)
        control.show(control.setting().field.get(settings));
    followSwitches();
}

void SettingsWindow::take()
{
    // Disabled controls are read too, so a setting keeps its value while its switch is off.
    for (const SettingControl &control : controls)
        control.setting().field.set(chosen, control.value());
    // Must follow the loop above, since it reads the switches from the updated copy and not from
    // the controls.
    followSwitches();
    emit changed(chosen);
}

void SettingsWindow::followSwitches()
{
    for (const SettingControl &control : controls) {
        const char *needs = control.setting().needs;
        // With no needed setting, or a name the table lacks, the control is left as it is.
        // Otherwise a needed value of 0 disables it and any other value enables it.
        if (const Setting *needed = needs ? findSetting(needs) : nullptr)
            control.widget()->setEnabled(needed->field.get(chosen) != 0);
    }
}

} // namespace app
