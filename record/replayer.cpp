#include "record/replayer.h"

namespace record {

Replayer::Replayer(const exam::ExamSession &session, ReplayTarget &target, std::vector<RecordedEntry> entries,
                   std::int64_t originUs)
    : session(session), target(target), entries(std::move(entries)), originUs(originUs)
{
}

std::optional<std::int64_t> Replayer::nextDueUs() const
{
    if (over() || held())
        return std::nullopt;
    return originUs + entries[at].timeUs;
}

Replayer::Step Replayer::playDue(std::int64_t nowUs)
{
    if (over())
        return Step::Over;
    if (held())
        return Step::Held;
    if (nowUs < *nextDueUs())
        return Step::Early;
    const RecordedEntry &entry = entries[at];
    if (!play(entry))
        return Step::Busy;
    ++at;
    return Step::Played;
}

bool Replayer::play(const RecordedEntry &entry)
{
    switch (entry.kind) {
    case EntryKind::Click:
        if (entry.control == exam::Control::Quit && session.busy()) {
            target.replayClose();
            return true;
        }
        if (session.busy())
            return false;
        target.replayClick(entry.control);
        return true;
    case EntryKind::Tick:
        if (session.busy())
            return false;
        target.replayTick(entry.timer);
        return true;
    case EntryKind::Answer:
        if (session.boxOpen()) {
            target.replayAnswer();
            return true;
        }
        return !session.busy(); // the box is yet to come; or it was answered already
    case EntryKind::Pause:
        if (session.busy())
            return false;
        target.replayPause();
        return true;
    case EntryKind::Resume:
        target.replayResume();
        return true;
    case EntryKind::End:
        return true;
    }
    return true;
}

void Replayer::hold(std::int64_t nowUs)
{
    if (!held())
        heldSince = nowUs;
}

void Replayer::release(std::int64_t nowUs)
{
    if (!held())
        return;
    originUs += nowUs - *heldSince; // the held time is not the recording's
    heldSince.reset();
}

} // namespace record
