/*
 * Finds a window's buttons and menu actions by object name, and looks ahead by running the exam
 * rules on a throwaway Examination with no real window. Lookups give null for a null window or an
 * absent name, and press then does nothing.
 */
#include "tests/cue_game_support.h"

#include "app/windows/object_names.h"
#include "exam/examination.h"
#include "exam/null_host.h"

#include <QAction>
#include <QPushButton>

namespace cue_game {

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

QPushButton *button(QWidget *window, std::string_view name)
{
    return window ? window->findChild<QPushButton *>(app::designerObjectName(name)) : nullptr;
}

QAction *menu(QWidget *window, exam::Control item)
{
    return window ? window->findChild<QAction *>(app::designerObjectName(item)) : nullptr;
}

void press(QWidget *window, std::string_view name)
{
    if (QPushButton *b = button(window, name); b && b->isEnabled())
        b->click();
}

void press(QWidget *window, exam::Control control)
{
    press(window, exam::designerName(control));
}

bool failsWithin(const exam::ExamState &from, int pairs)
{
    exam::NullHost host;
    exam::Examination rules(host, from);
    for (int i = 0; i < pairs; ++i) {
        rules.tick(exam::TimerId::Ball1);
        rules.tick(exam::TimerId::Ball2);
        // Ball 1's timer being off counts as failure; it is read after both ticks, so zero pairs
        // gives false.
        if (!rules.state().timers[exam::TimerId::Ball1].enabled)
            return true;
    }
    return false;
}

bool failsAfterDeflect(const exam::ExamState &from, int pairs)
{
    exam::NullHost host;
    exam::Examination rules(host, from);
    rules.click(exam::Control::Deflect);
    // The deflected state seeds a second Examination, so pairs counts only ticks after the press.
    return failsWithin(rules.state(), pairs);
}

} // namespace cue_game
