#pragma once
// What the records store has to tell the player on standard error: a kind
// and its values. The game words each in its language (app/records_notices.h).

#include <string>

namespace records {

struct Notice {
    enum class Kind {
        LinkLeftAlone,           // `path` is the `link` below: records kept until the game ends, not written
        CannotMakeDirectory,     // `path`, `error`: records kept until the game ends, not written
        CannotRead,              // `path`, `error`: records kept, written when it can be read
        MovedAside,              // `path` was `refusal`: moved aside to `aside`, fresh records started
        CannotMoveAside,         // `path`, `error`: records kept until the game ends, not written
        CannotWrite,             // `path`, `error`: records kept, written again at the next change
        CannotWriteLock,         // `path` (the lock file), `error`: written when it can be
        LockHeld,                // `path` (the lock file): another game holds it
        CannotLock,              // `path` (the lock file), `error`: written when it can be
        RecordingsNotOurs,       // `path`, the recordings directory: nothing in it deleted
        RecordingIsALink,        // `path`, in the recordings directory: left alone
        RefusedReadOnly,         // `path` cannot be read: `refusal` (pomuru --records)
        CannotReadReadOnly,      // `path`, `error` (pomuru --records)
    };
    // What a link in the records' place is.
    enum class Link { Link, ToNothing, ToOther };
    // Why a records file is not read.
    enum class Refusal { NotAFile, TooLarge, NotRecords, UnknownVersion, Damaged };

    Kind kind{};
    std::string path{};
    int error = 0; // errno
    Link link{};
    Refusal refusal{};
    long long number = 0; // Damaged: at this line; TooLarge: the most bytes records can be
    std::string aside{};  // the name moved aside to
};

} // namespace records
