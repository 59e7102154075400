#pragma once
// What may follow what in a recording: times that never go backwards and
// stay within the day, nothing but a resume or the end while paused,
// nothing after the end, and not more entries than a file may hold. The
// writer and the reader keep to the same rules through this.

#include "record/recording.h"

#include <optional>
#include <string>

namespace record {

class EntrySequence {
public:
    // At most maxEntries entries; by default as many as fit in a file
    // beside its first line.
    explicit EntrySequence(int maxEntries = kMaxLines - 1) : maxEntries(maxEntries) {}

    // Takes entry as the next one, or leaves everything as it was and says
    // why it cannot come now.
    std::optional<std::string> accept(const RecordedEntry &entry);

    bool paused() const { return isPaused; }
    bool ended() const { return hasEnded; }
    int count() const { return entries; }
    // The time of the last entry taken; 0 before the first.
    std::int64_t lastTimeUs() const { return lastUs; }

private:
    int maxEntries;
    int entries = 0;
    std::int64_t lastUs = 0;
    bool isPaused = false;
    bool hasEnded = false;
};

} // namespace record
