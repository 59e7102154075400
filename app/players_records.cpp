#include "app/players_records.h"

#include <cstdio>

namespace app {

records::RecordsStore openPlayersRecords()
{
    const auto directory = records::recordsDirectoryFromEnvironment();
    records::RecordsStore store = directory ? records::RecordsStore::open(*directory)
                                            : records::RecordsStore::inMemoryOnly();
    tellRecordsReport(store);
    return store;
}

void tellRecordsReport(records::RecordsStore &store)
{
    const std::string report = store.takeReport();
    if (!report.empty())
        std::fprintf(stderr, "%s\n", report.c_str());
}

records::CommitChange commitAtOnce(records::RecordsStore &store)
{
    return [&store](const records::RecordChange &change, const records::CommitDone &done) {
        const records::RecordBook &bookAfter = store.commit(change);
        tellRecordsReport(store);
        if (done)
            done(bookAfter);
    };
}

} // namespace app
