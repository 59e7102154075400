#include "app/app_flow.h"

#include "app/logging.h"
#include "app/windows/form1.h"
#include "app/windows/form2.h"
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
    // Windows still loaded when the flow goes (a test's end) go with it.
    for (QWidget *window : std::initializer_list<QWidget *>{form1, form2, pomu1, sotugyo})
        delete window;
}

void AppFlow::start()
{
    form1 = new Form1(setup.pacing.startUpPause);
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
    pomu1 = new Pomu1({setup.openCuePlayers, *setup.messages, setup.pacing}, std::move(initial));
    registry.add(pomu1);
    connect(pomu1, &Pomu1::graduationReached, this, &AppFlow::showGraduation);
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

} // namespace app
