/*
 * Keeps borrowed log pointers without duplicates and repeats each session call to them in turn, so
 * a log must be removed before it is destroyed.
 */
#include "records/session_logs.h"

#include <algorithm>

namespace records {

void SessionLogs::add(exam::SessionLog *log)
{
    if (log && std::find(logs.begin(), logs.end(), log) == logs.end())
        logs.push_back(log);
}

void SessionLogs::remove(exam::SessionLog *log) { std::erase(logs, log); }

// No log may add or remove one from inside an event: that would invalidate the loop's iterators.
void SessionLogs::clicked(exam::Control control)
{
    for (exam::SessionLog *log : logs)
        log->clicked(control);
}

void SessionLogs::ticked(exam::TimerId timer)
{
    for (exam::SessionLog *log : logs)
        log->ticked(timer);
}

void SessionLogs::answered()
{
    for (exam::SessionLog *log : logs)
        log->answered();
}

void SessionLogs::paused()
{
    for (exam::SessionLog *log : logs)
        log->paused();
}

void SessionLogs::resumed()
{
    for (exam::SessionLog *log : logs)
        log->resumed();
}

} // namespace records
