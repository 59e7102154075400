#pragma once
// `pomuru --records`: the player's records as a plain text table, read
// before any display is needed, through the store's read-only door
// (records/records_store.h): a records file this game cannot read is named
// with the reason, and left where it is for the game itself to move aside
// when it next starts.

#include "records/record_book.h"

#include <QString>

class QTranslator;

#include <filesystem>
#include <optional>

namespace app {

struct RecordsListing {
    bool read = true; // false: `text` is the one line saying why not
    QString text;
};

// The records in `directory` (none yet: an empty table); no directory at
// all gives the empty table too. The line saying why not is in English when
// `english` is given, otherwise in Japanese.
RecordsListing listRecords(const std::optional<std::filesystem::path> &directory, const QTranslator *english);

// The table itself, in English when `english` is given, otherwise in Japanese.
QString recordsTable(const records::RecordBook &book, const QTranslator *english);

} // namespace app
