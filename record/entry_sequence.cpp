/*
 * Judges one entry at a time against the few facts kept of those accepted before it: how many, the
 * last time, whether paused, whether ended. Every check in accept comes before the first change,
 * so a refused entry leaves those facts untouched and its reason is returned as text.
 * RecordingReader::take passes each parsed entry through here and adds the line number.
 */
#include "record/entry_sequence.h"

namespace record {

namespace {

std::string what(const RecordedEntry &entry)
{
    switch (entry.kind) {
    case EntryKind::Click:
        return "a click";
    case EntryKind::Tick:
        return "a tick";
    case EntryKind::Answer:
        return "an answer";
    case EntryKind::Pause:
        return "a pause";
    case EntryKind::Resume:
        return "a resume";
    case EntryKind::End:
        return "the end";
    }
    return "an entry";
}

} // namespace

std::optional<std::string> EntrySequence::accept(const RecordedEntry &entry)
{
    if (hasEnded)
        return "nothing may follow the end of the recording";
    if (entries >= maxEntries)
        return "more entries than a recording may hold (" + std::to_string(maxEntries) + ")";
    // Tested before the order check: lastUs starts at 0, so a negative first time would otherwise
    // be blamed on an earlier entry that does not exist.
    if (entry.timeUs < 0)
        return "the time " + std::to_string(entry.timeUs) + " us comes before the game's clock started";
    if (entry.timeUs > kMaxTimeUs)
        return "the time " + std::to_string(entry.timeUs) + " us lies beyond a day (" + std::to_string(kMaxTimeUs)
             + " us)";
    // Equal times pass: after 4020577 another 4020577 is taken, 4020576 is refused.
    if (entry.timeUs < lastUs)
        return "time " + std::to_string(entry.timeUs) + " us goes back before " + std::to_string(lastUs)
             + " us of the entry before";
    switch (entry.kind) {
    case EntryKind::Click:
        if (isPaused && entry.control != exam::Control::Quit) // quitting works while paused
            return what(entry) + " while the game is paused";
        break;
    case EntryKind::Tick:
    case EntryKind::Answer:
        if (isPaused)
            return what(entry) + " while the game is paused";
        break;
    case EntryKind::Pause:
        if (isPaused)
            return "a pause while the game is already paused";
        break;
    case EntryKind::Resume:
        if (!isPaused)
            return "a resume without a pause";
        break;
    case EntryKind::End:
        break;
    }
    // From here on nothing can refuse the entry, so state may change.
    switch (entry.kind) {
    case EntryKind::Pause:
        isPaused = true;
        break;
    case EntryKind::Resume:
        isPaused = false;
        break;
    case EntryKind::End:
        hasEnded = true;
        break;
    default:
        break;
    }
    ++entries;
    lastUs = entry.timeUs;
    return std::nullopt;
}

} // namespace record
