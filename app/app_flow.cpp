#include "app/app_flow.h"

#include "app/logging/log_categories.h"
#include "app/setting_effects.h"
#include "app/windows/form1.h"
#include "app/windows/form2.h"
#include "app/windows/opener_focus.h"
#include "app/windows/pomu1.h"
#include "app/windows/sotugyo.h"

namespace app {

AppFlow::AppFlow(Setup setup, QObject *parent) : QObject(parent), setup(std::move(setup))
{
    if (!this->setup.messages) {
        ownMessages = std::make_unique<MessageBoxPresenter>();
        this->setup.messages = ownMessages.get();
    }
    connect(&registry, &WindowRegistry::lastWindowUnloaded, this, [this] {
        qCDebug(lcWindows) << "no window left";
        emit ended();
    });
}

AppFlow::~AppFlow()
{
    settingsDialog.reset();
    helpDialog.reset();
    aboutDialog.reset();
    // Windows still loaded when the flow goes (a test's end) go with it.
    for (QWidget *window : std::initializer_list<QWidget *>{form1, form2, pomu1, sotugyo})
        delete window;
}

void AppFlow::start()
{
    if (!setup.replay.empty()) {
        showExamination(); // a replay is of the examination alone
        return;
    }
    form1 = new Form1(setup.effectDurations.startUpPause);
    registry.add(form1);
    connect(form1, &Form1::startUpFinished, this, &AppFlow::showBriefing);
    form1->show();
}

void AppFlow::showBriefing()
{
    form2 = new Form2;
    registry.add(form2);
    connect(form2, &Form2::examinationRequested, this, &AppFlow::showExamination);
    form2->show();
    form2->activateWindow();
}

void AppFlow::showExamination()
{
    exam::ExamState initial;
    if (setup.prepareExamination)
        setup.prepareExamination(initial);
    Pomu1::Services services{setup.openCuePlayers, *setup.messages, setup.effectDurations, setup.makeTicks};
    loadWithSettings(services, setup.settings);
    services.recordTo = setup.recordTo;
    services.replay = std::exchange(setup.replay, {});
    services.dumpStateTo = setup.dumpStateTo;
    pomu1 = new Pomu1(std::move(services), std::move(initial));
    registry.add(pomu1);
    connect(pomu1, &Pomu1::graduationReached, this, &AppFlow::showGraduation);
    connect(pomu1, &Pomu1::settingsAsked, this, &AppFlow::showSettings);
    connect(pomu1, &Pomu1::helpAsked, this, [this] { showHelp(false); });
    connect(pomu1, &Pomu1::aboutAsked, this, [this] { showHelp(true); });
    connect(pomu1, &Pomu1::soundSwitchAsked, this, &AppFlow::switchSound);
    settleSettings(*pomu1, setup.settings);
    pomu1->show();
    pomu1->activateWindow();
}

void AppFlow::showGraduation()
{
    sotugyo = new Sotugyo;
    registry.add(sotugyo);
    sotugyo->show();
    sotugyo->activateWindow();
}

QWidget *AppFlow::settingsWindow() const
{
    return settingsDialog.get();
}

QWidget *AppFlow::helpWindow() const
{
    return helpDialog.get();
}

QWidget *AppFlow::aboutWindow() const
{
    return aboutDialog.get();
}

void AppFlow::showSettings()
{
    if (!settingsDialog) {
        settingsDialog = std::make_unique<SettingsWindow>(setup.settings);
        new OpenerFocus(settingsDialog.get(), pomu1);
        connect(settingsDialog.get(), &SettingsWindow::changed, this, &AppFlow::takeSettings);
    }
    settingsDialog->showSettings(setup.settings);
    settingsDialog->show();
    settingsDialog->raise();
    settingsDialog->activateWindow();
}

void AppFlow::showHelp(bool about)
{
    std::unique_ptr<HelpWindow> &dialog = about ? aboutDialog : helpDialog;
    if (!dialog) {
        dialog = std::make_unique<HelpWindow>(about ? HelpWindow::Page::About : HelpWindow::Page::Help);
        new OpenerFocus(dialog.get(), pomu1);
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void AppFlow::switchSound()
{
    GameSettings next = setup.settings;
    next.sound = !next.sound;
    takeSettings(next);
    if (settingsDialog)
        settingsDialog->showSettings(next);
}

void AppFlow::takeSettings(const GameSettings &settings)
{
    const GameSettings before = std::exchange(setup.settings, settings);
    if (setup.settingsFile)
        setup.settingsFile->save(settings);
    if (pomu1)
        followSettings(*pomu1, before, settings);
    if (setup.settingsChanged)
        setup.settingsChanged(settings);
}

} // namespace app
