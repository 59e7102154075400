#pragma once
// The records file: text, one record a line, key words then values, after a
// first line that says what it is and its version:
//
//   pomuru records 1
//   changes 12 seen 9
//   totals started 3 graduations 1 played 812000000
//   level 1 best 41000000 stamp 4 attempts 2 clears 1 failures 1
//   ...                                 (levels 1 to 7, each once, in order)
//   graduation date 2027-01-03T17:05:00 time 800000000 failures 2 stamp 11 recording play-20270103T164010-4242.txt
//   last-play play-20270103T164010-4242.txt
//
// A missing best or recording is "-". A file from outside is read in
// bounded time: it is refused past kMaxRecordsLines lines or a line past
// kMaxRecordsLineLength characters.

#include "records/record_book.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace records {

inline constexpr std::string_view kRecordsFileKind = "pomuru records";
inline constexpr int kRecordsFileVersion = 1;
inline constexpr std::size_t kMaxRecordsLineLength = 512;
inline constexpr std::size_t kMaxRecordsLines = 64;
// The largest records file read, by its size, before it is read. A book
// is at most 21 lines (the first, changes, totals, the seven levels, the
// ten graduations, last-play): about 1.5 KB as the game writes them, under
// 4.5 KB with every number at its largest and 200-character recording
// names (tests/tst_records_file.cpp). The bound is kMaxRecordsLines lines
// of kMaxRecordsLineLength: 64 x 513 = 32 832 bytes, seven times that. A
// larger file is refused unread (moved aside as "too-large").
inline constexpr std::size_t kMaxRecordsFileBytes = kMaxRecordsLines * (kMaxRecordsLineLength + 1);
static_assert(kMaxRecordsFileBytes == 32832);

struct RecordsFileError {
    enum class Kind {
        NotRecords,     // the first line is not a records file's
        UnknownVersion, // a records file of a version this game does not read
        Damaged,        // a records file, but line `line` cannot be read
    };
    Kind kind = Kind::Damaged;
    int line = 0; // 1-based; the line that is wrong (1 for the first line)
    friend bool operator==(const RecordsFileError &, const RecordsFileError &) = default;
};

std::string serialiseRecords(const RecordBook &book);
std::variant<RecordBook, RecordsFileError> parseRecords(std::string_view text);

} // namespace records
