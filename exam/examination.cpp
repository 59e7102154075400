/*
 * Delivers clicks and ticks to the handlers, one at a time. click() and tick() start a handler,
 * run() keeps it if it stopped at a wait, and goOn() resumes it until it is done. inHandler turns
 * away calls made from inside a handler; between resumes, the kept handler itself blocks new
 * events.
 */
#include "exam/examination.h"

#include "exam/control_switches.h"

namespace exam {

Examination::Examination(ExamHost &host, ExamState initial)
    : host(host), s(std::move(initial))
{
}

bool Examination::isEnabled(Control control) const
{
    return controlEnabled(s, control);
}

const Timer &Examination::timer(TimerId id) const
{
    return s.timers[id];
}

bool Examination::click(Control control)
{
    if (!takes(control))
        return false;
    inHandler = true;
    switch (control) {
    case Control::Deflect: deflect(); break;
    case Control::Erase: run(erase()); break;
    case Control::Confirm: run(confirmLevel()); break;
    case Control::StartOver: startOver(); break;
    case Control::Retry: retry(); break;
    case Control::Quit: quit(); break;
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
    case TimerId::Ball1: run(moveBall1()); break;
    case TimerId::Ball2: run(moveBall2()); break;
    case TimerId::Ceiling: lowerCeiling(); break;
    case TimerId::Examiner: examinerTalks(); break;
    case TimerId::Bug: run(moveBug()); break;
    }
    inHandler = false;
    return true;
}

void Examination::run(HandlerSteps steps)
{
    // The coroutine has already run to its first wait or its end, so only a waiting one is kept;
    // takes() ensured that no other was.
    if (!steps.done())
        suspended = std::move(steps);
}

WaitEnds Examination::begin(const Wait &wait)
{
    // Now makes await_ready() true, so the handler continues without asking the host.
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
    // Set before resuming, so that later waits no longer suspend.
    hurrying = true;
    while (waiting())
        goOn();
    hurrying = false;
}

void Examination::close()
{
    if (isUnloaded || inHandler || waiting())
        return;
    quit();
}

} // namespace exam
