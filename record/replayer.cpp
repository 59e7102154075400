/*
 * Feeds recorded entries to a target one at a time, in the order of the vector, with `at` as the
 * place reached. The driver asks nextDueUs() and calls playDue(), which checks the time with the
 * pace and the session's state with play(), and moves on only when the entry was taken. look()
 * then tells the pace whether the game waits for the player. A skip makes entries due at once,
 * until look() finds a higher level armed.
 */
#include "record/replayer.h"

#include "exam/level_in_play.h"

namespace record {

Replayer::Replayer(const exam::ExamSession &session, ReplayTarget &target, std::vector<RecordedEntry> entries,
                   std::int64_t originUs)
    : Replayer(session, target, std::move(entries), ReplayPace(originUs))
{
}

Replayer::Replayer(const exam::ExamSession &session, ReplayTarget &target, std::vector<RecordedEntry> entries,
                   ReplayPace pace)
    : session(session), target(target), entries(std::move(entries)), currentPace(pace)
{
}

std::optional<std::int64_t> Replayer::nextDueUs() const
{
    if (over() || held())
        return std::nullopt;
    // The moment the skip began has passed already, so each entry is due at once, whatever its
    // recorded time.
    if (skipping())
        return skipSinceUs;
    return currentPace.dueUs(entries[at].timeUs);
}

Replayer::Step Replayer::playDue(std::int64_t nowUs)
{
    if (over())
        return Step::Over;
    if (held())
        return Step::Held;
    // nextDueUs() holds a value here, as over and held were ruled out above.
    if (nowUs < *nextDueUs())
        return Step::Early;
    const RecordedEntry &entry = entries[at];
    // On Busy `at` stays where it is, so the same entry is tried again at the next call.
    if (!play(entry))
        return Step::Busy;
    // Before look(): nextActUs() searches from `at`, and would otherwise take the act just played
    // for the end of the coming wait.
    ++at;
    look(nowUs);
    return Step::Played;
}

bool Replayer::gameWaitsForPlayer() const
{
    // An open box or a pause counts even while a handler is busy; only the last case asks for an
    // idle session.
    return session.boxOpen() || session.paused() || (!session.busy() && !exam::levelInPlay(session.state()));
}

std::int64_t Replayer::nextActUs() const
{
    for (std::size_t i = at; i < entries.size(); ++i)
        if (entries[i].kind != EntryKind::Tick)
            return entries[i].timeUs;
    return entries.empty() ? 0 : entries.back().timeUs;
}

void Replayer::look(std::int64_t nowUs)
{
    if (over() || session.unloaded())
        return;
    if (skipping()) {
        if (session.busy() || !exam::levelInPlay(session.state()) || session.state().level <= *skipPast)
            return;
        // Armed: the play goes on from here at its pace.
        skipPast.reset();
        // The recording's clock is set to the last entry played, so the next one comes after its
        // recorded distance from that, not after the time skipped.
        currentPace.jumpTo(nowUs, at > 0 ? entries[at - 1].timeUs : 0);
    }
    if (gameWaitsForPlayer())
        currentPace.waitUntil(nowUs, nextActUs());
    else
        currentPace.play(nowUs);
}

void Replayer::skipToNextLevel(std::int64_t nowUs)
{
    if (over() || skipping())
        return;
    const exam::ExamState &state = session.state();
    // look() stops at a level above skipPast. In play at level 3 that is 4 or higher; between
    // levels with 3 in the state, skipPast is 2 and arming 3 ends the skip.
    skipPast = exam::levelInPlay(state) ? state.level : state.level - 1;
    skipSinceUs = nowUs;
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
        // Busy gives false, and the answer is tried again; idle gives true, and the entry is
        // passed over without a call to the target.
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

} // namespace record
