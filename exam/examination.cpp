#include "exam/examination.h"

namespace exam {

Examination::Examination(ExamHost &host, ExamState initial)
    : host(host), s(std::move(initial))
{
}

bool Examination::isEnabled(Control control) const
{
    switch (control) {
    case Control::Command1: return s.Command1.enabled;
    case Control::Command2: return s.Command2.enabled;
    case Control::Command3: return s.Command3.enabled;
    case Control::hajime: return s.hajime.enabled;
    case Control::tuduki: return s.tuduki.enabled;
    case Control::owari: return s.owari.enabled;
    }
    return false;
}

const Timer &Examination::timer(TimerId id) const
{
    return s.timers[id];
}

bool Examination::click(Control control)
{
    if (isUnloaded || inHandler || waiting() || !isEnabled(control))
        return false;
    inHandler = true;
    switch (control) {
    case Control::Command1: Command1_Click(); break;
    case Control::Command2: run(Command2_Click()); break;
    case Control::Command3: run(Command3_Click()); break;
    case Control::hajime: hajime_Click(); break;
    case Control::tuduki: tuduki_Click(); break;
    case Control::owari: owari_Click(); break;
    }
    inHandler = false;
    return true;
}

bool Examination::tick(TimerId id)
{
    // A tick that fell due before its timer was stopped is not delivered.
    if (isUnloaded || inHandler || waiting() || !timer(id).enabled)
        return false;
    inHandler = true;
    switch (id) {
    case TimerId::Timer1: run(Timer1_Timer()); break;
    case TimerId::Timer2: run(Timer2_Timer()); break;
    case TimerId::Timer3: Timer3_Timer(); break;
    case TimerId::Timer4: Timer4_Timer(); break;
    case TimerId::Timer5: run(Timer5_Timer()); break;
    }
    inHandler = false;
    return true;
}

void Examination::run(HandlerSteps steps)
{
    if (!steps.done())
        suspended = std::move(steps);
}

WaitEnds Examination::begin(const Wait &wait)
{
    if (hurrying)
        return WaitEnds::Now;
    return wait.box ? host.showMessage(wait.text) : host.effectStep(wait.effect);
}

void Examination::goOn()
{
    if (inHandler)
        return;
    inHandler = true;
    suspended.resume();
    inHandler = false;
    if (suspended.done())
        suspended = {};
}

void Examination::finishNow()
{
    if (inHandler)
        return;
    hurrying = true;
    while (waiting())
        goOn();
    hurrying = false;
}

void Examination::close()
{
    if (isUnloaded || inHandler || waiting())
        return;
    owari_Click();
}

} // namespace exam
