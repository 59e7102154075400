#pragma once
// How a play's keeping hands a change to the records: a function that
// commits it and, once the records file holds it, calls `done` with the book
// as it then is. `done` comes later, on the thread that asked (never from
// inside the call itself as a promise: a caller must not count on it being
// synchronous), and once for each change.

#include "records/record_book.h"

#include <functional>

namespace records {

using CommitDone = std::function<void(const RecordBook &bookAfter)>;
using CommitChange = std::function<void(const RecordChange &change, CommitDone done)>;

} // namespace records
