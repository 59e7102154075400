/*
 * Makes a widget from a setting's entry and lets callers read, write and watch it as a plain int,
 * whatever its kind. The kind picks the widget once, at construction, and the later methods cast
 * by that same kind without a check. The entry is held by pointer, so it must outlive the control
 * and keep its kind. The widget is a child of the window, which deletes it.
 */
#include "app/windows/setting_control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QSignalBlocker>
#include <QSlider>

namespace app {

namespace {

QWidget *makeControl(const Setting &setting, QWidget *window)
{
    // A new kind needs a case here and in value(), show() and whenChanged(), whose casts rely on
    // the widget type chosen here.
    switch (setting.kind) {
    case SettingKind::Switch: return new QCheckBox(settingText(setting.label), window);
    case SettingKind::Steps: {
        auto *slider = new QSlider(Qt::Horizontal, window);
        slider->setRange(setting.lowest, setting.highest);
        // Qt's default page step is 10, which would leap across a short scale; 1 moves to the next
        // tick.
        slider->setPageStep(1);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(1);
        return slider;
    }
    case SettingKind::Named: {
        auto *list = new QComboBox(window);
        // The value travels as item data, so the order of the list need not follow the numbers.
        for (const NamedValue &named : setting.named)
            list->addItem(named.translated ? settingText(named.label) : QString::fromUtf8(named.label), named.value);
        return list;
    }
    }
    Q_UNREACHABLE();
}

} // namespace

QString settingText(const char *source)
{
    return QCoreApplication::translate(kSettingTextContext, source);
}

SettingControl::SettingControl(const Setting &setting, QWidget *window)
    : entry(&setting), control(makeControl(setting, window))
{
    control->setObjectName(QLatin1String(setting.control));
    // A screen reader names the control by its label, and hears a list's
    // choice with it: the list that shows the choices is made only when it opens.
    control->setAccessibleName(settingText(setting.label).remove(QLatin1Char('&')));
    if (auto *list = qobject_cast<QComboBox *>(control)) {
        QObject::connect(list, &QComboBox::currentTextChanged, list,
                         [list](const QString &text) { list->setAccessibleDescription(text); });
    }
}

int SettingControl::value() const
{
    switch (entry->kind) {
    case SettingKind::Switch: return static_cast<QCheckBox *>(control)->isChecked() ? 1 : 0;
    case SettingKind::Steps: return static_cast<QSlider *>(control)->value();
    case SettingKind::Named: return static_cast<QComboBox *>(control)->currentData().toInt();
    }
    Q_UNREACHABLE();
}

void SettingControl::show(int value) const
{
    // Blocks every signal of the widget until the end of the method, the list's own text signal
    // included. That is why the list's description is set by hand below.
    const QSignalBlocker quiet(control);
    switch (entry->kind) {
    case SettingKind::Switch: static_cast<QCheckBox *>(control)->setChecked(value != 0); break;
    // The slider clamps to its range: with a range of 0 to 10, showing 12 leaves it at 10, and
    // value() then returns 10.
    case SettingKind::Steps: static_cast<QSlider *>(control)->setValue(value); break;
    case SettingKind::Named: {
        auto *list = static_cast<QComboBox *>(control);
        // A value not in the list gives index -1: nothing is selected, the text is empty and
        // value() reads 0.
        list->setCurrentIndex(list->findData(value));
        list->setAccessibleDescription(list->currentText());
        break;
    }
    }
}

void SettingControl::whenChanged(std::function<void()> changed) const
{
    // The control is also the context object, so each connection ends with it. The signals'
    // arguments are dropped; the callback reads what it needs through value().
    switch (entry->kind) {
    case SettingKind::Switch:
        QObject::connect(static_cast<QCheckBox *>(control), &QCheckBox::toggled, control, changed);
        break;
    case SettingKind::Steps:
        QObject::connect(static_cast<QSlider *>(control), &QSlider::valueChanged, control, changed);
        break;
    case SettingKind::Named:
        QObject::connect(static_cast<QComboBox *>(control), &QComboBox::currentIndexChanged, control, changed);
        break;
    }
}

} // namespace app
