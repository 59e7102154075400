#pragma once
// A recording file read from the player's disk. The file is opened without
// blocking (a FIFO put in its place answers at once), taken only when it is
// a regular file, and refused by its size before a byte of it is read when
// it is larger than any recording may be (kMaxRecordingFileBytes).

#include "record/recording_reader.h"

#include <string>

namespace record {

// The recording in the file at `path`. A refusal of the file itself (it
// cannot be opened, is no regular file, is too large) has line number 0.
ReadResult readRecordingFile(const std::string &path);

} // namespace record
