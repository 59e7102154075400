/*
 * Builds the settings dialog and keeps its widgets and the stored settings in step. A user's
 * change runs from a widget's signal to take(), which reads all four widgets into `chosen` and
 * emits changed(). Settings from outside enter through showSettings(), which fills the widgets
 * with their signals blocked. There is no OK or Cancel, so closing the window neither applies nor
 * undoes anything.
 */
#include "app/windows/settings_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace app {

SettingsWindow::SettingsWindow(const GameSettings &settings, QWidget *parent)
    : QDialog(parent), chosen(settings)
{
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowTitle(tr("ポムルの設定"));

    sound = new QCheckBox(tr("効果音を鳴らす　(M)"), this);
    sound->setObjectName(QStringLiteral("sound"));
    volume = new QSlider(Qt::Horizontal, this);
    volume->setObjectName(QStringLiteral("volume"));
    volume->setRange(1, GameSettings::kVolumeSteps);
    volume->setPageStep(1);
    volume->setTickPosition(QSlider::TicksBelow);
    volume->setTickInterval(1);
    autoPause = new QCheckBox(tr("ウインドウを離れたら一時停止する"), this);
    autoPause->setObjectName(QStringLiteral("autoPause"));
    language = new QComboBox(this);
    language->setObjectName(QStringLiteral("language"));
    language->addItem(tr("デスクトップに合わせる"), static_cast<int>(LanguageChoice::Desktop));
    language->addItem(QStringLiteral("日本語"), static_cast<int>(LanguageChoice::Japanese));
    language->addItem(QStringLiteral("English"), static_cast<int>(LanguageChoice::English));
    auto *languageNote = new QLabel(tr("言葉は次に起動したときから変わります。"), this);
    languageNote->setObjectName(QStringLiteral("languageNote"));

    auto *form = new QFormLayout;
    form->addRow(sound);
    form->addRow(tr("音量"), volume);
    form->addRow(autoPause);
    form->addRow(tr("言葉"), language);
    form->addRow(languageNote);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(tr("閉じる"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    showSettings(settings);
    // Connected only after the widgets are filled: adding the first language already moves the
    // combo box to index 0, which a connected take() would report as a choice.
    connect(sound, &QCheckBox::toggled, this, &SettingsWindow::take);
    connect(volume, &QSlider::valueChanged, this, &SettingsWindow::take);
    connect(autoPause, &QCheckBox::toggled, this, &SettingsWindow::take);
    connect(language, &QComboBox::currentIndexChanged, this, &SettingsWindow::take);
}

void SettingsWindow::showSettings(const GameSettings &settings)
{
    chosen = settings;
    // Without the blockers the first set call would run take(), which reads widgets not yet
    // updated and puts their old values back into `chosen`.
    const QSignalBlocker quiet1(sound), quiet2(volume), quiet3(autoPause), quiet4(language);
    sound->setChecked(settings.sound);
    volume->setValue(settings.volume);
    // take() does not run while the signals are blocked, so the slider has to follow the sound
    // switch here as well.
    volume->setEnabled(settings.sound);
    autoPause->setChecked(settings.autoPause);
    // Looked up by the stored enum value, so the order of the items is free; a value with no item
    // gives -1, an empty selection.
    language->setCurrentIndex(language->findData(static_cast<int>(settings.language)));
}

void SettingsWindow::take()
{
    chosen.sound = sound->isChecked();
    chosen.volume = volume->value();
    chosen.autoPause = autoPause->isChecked();
    chosen.language = static_cast<LanguageChoice>(language->currentData().toInt());
    volume->setEnabled(chosen.sound);
    emit changed(chosen);
}

} // namespace app
