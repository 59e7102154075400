#include "exam/examination.h"

namespace exam {

std::string_view name(Control control)
{
    switch (control) {
    case Control::Command1: return "Command1";
    case Control::Command2: return "Command2";
    case Control::Command3: return "Command3";
    case Control::hajime: return "hajime";
    case Control::tuduki: return "tuduki";
    case Control::owari: return "owari";
    }
    return {};
}

std::string_view name(TimerId timer)
{
    switch (timer) {
    case TimerId::Timer1: return "Timer1";
    case TimerId::Timer2: return "Timer2";
    case TimerId::Timer3: return "Timer3";
    case TimerId::Timer4: return "Timer4";
    case TimerId::Timer5: return "Timer5";
    }
    return {};
}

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
    return const_cast<Examination *>(this)->timerRef(id);
}

Timer &Examination::timerRef(TimerId id)
{
    switch (id) {
    case TimerId::Timer1: return s.Timer1;
    case TimerId::Timer2: return s.Timer2;
    case TimerId::Timer3: return s.Timer3;
    case TimerId::Timer4: return s.Timer4;
    case TimerId::Timer5: break;
    }
    return s.Timer5;
}

bool Examination::click(Control control)
{
    if (!takes(control))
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
    if (!takes(id))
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
