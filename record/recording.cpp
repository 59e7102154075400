/*
 * Holds the words that mark notes in a recording; the reader finds a note's kind by comparing
 * against them.
 */
#include "record/recording.h"

namespace record {

std::string_view noteWord(EntryKind kind)
{
    switch (kind) {
    case EntryKind::Answer:
        return "answered";
    case EntryKind::Pause:
        return "paused";
    case EntryKind::Resume:
        return "resumed";
    case EntryKind::End:
        return "ended";
    case EntryKind::Click:
    case EntryKind::Tick:
        break;
    }
    return {};
}

} // namespace record
