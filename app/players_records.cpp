#include "app/players_records.h"

#include "app/records_notices.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdio>
#include <utility>

namespace app {

namespace {

void tell(const std::vector<records::Notice> &report)
{
    for (const records::Notice &notice : report)
        std::fprintf(stderr, "pomuru: %s\n", qPrintable(recordsNotice(notice)));
}

// Runs `then` on the application's thread, on a later turn of its loop;
// without an application (its loop is over) it runs here and now.
template <typename Then>
void onGuiThread(Then then)
{
    if (QCoreApplication *application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(then), Qt::QueuedConnection);
    else
        then();
}

} // namespace

records::RecordsStore openPlayersRecords()
{
    const auto directory = records::recordsDirectoryFromEnvironment();
    records::RecordsStore store = directory ? records::RecordsStore::open(*directory)
                                            : records::RecordsStore::inMemoryOnly();
    tellRecordsReport(store);
    return store;
}

void tellRecordsReport(records::RecordsStore &store) { tell(store.takeReport()); }

void tellRecordsReport(records::CommitQueue &queue) { tell(queue.takeReport()); }

records::CommitQueue::CommitDone reportOnGuiThread(records::CommitQueue &queue)
{
    return [&queue](const records::RecordBook &) {
        // Taken here, told there: nothing of the queue is touched once the
        // line is posted.
        onGuiThread([report = queue.takeReport()] { tell(report); });
    };
}

records::CommitChange commitBehindTheWindow(records::CommitQueue &queue)
{
    return [&queue](const records::RecordChange &change, records::CommitDone done) {
        queue.submit(change, [&queue, done = std::move(done)](const records::RecordBook &bookAfter) {
            onGuiThread([report = queue.takeReport(), done, bookAfter] {
                tell(report);
                if (done)
                    done(bookAfter);
            });
        });
    };
}

} // namespace app
