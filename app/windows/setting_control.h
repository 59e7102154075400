#pragma once
// The control the settings window offers a setting with, made from its
// entry in the setting table: a check box for a switch, a slider with a
// tick at each step for a scale, a list for named values.

#include "app/settings/setting_table.h"

#include <QString>

#include <functional>

class QWidget;

namespace app {

// A setting's text in the language the game speaks.
QString settingText(const char *source);

class SettingControl {
public:
    // Made as a child of `window`, with the object name of its entry.
    SettingControl(const Setting &setting, QWidget *window);

    const Setting &setting() const { return *entry; }
    QWidget *widget() const { return control; }

    int value() const;
    // Shows `value` without reporting a change.
    void show(int value) const;
    // `changed` runs whenever the player changes it.
    void whenChanged(std::function<void()> changed) const;

private:
    const Setting *entry;
    QWidget *control;
};

} // namespace app
