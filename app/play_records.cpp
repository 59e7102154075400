/*
 * Opens the player's records, prints the store's report on standard error, and ties one play's
 * recording and record keeping to the commit queue. A PlayRecords puts its recorder and its keeper
 * behind one log; the changes the keeper reports come back through commit() and are submitted to
 * the queue. The queue is held by reference throughout, so it must outlive each PlayRecords, the
 * maker and the callbacks made here.
 */
#include "app/play_records.h"

#include <QCoreApplication>
#include <QMetaObject>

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

void tellRecordsReport(records::CommitQueue &queue)
{
    const std::string report = queue.takeReport();
    if (!report.empty())
        std::fprintf(stderr, "%s\n", report.c_str());
}

records::CommitQueue::CommitDone reportOnGuiThread(records::CommitQueue &queue)
{
    return [&queue](const records::RecordBook &) {
        // Taken here, told there: the line is the event's own, nothing of
        // the queue is touched once it is posted.
        std::string report = queue.takeReport();
        if (report.empty())
            return;
        // Without an application object there is no event loop to post to, so the line is printed
        // at once on the calling thread instead of being lost.
        if (!QCoreApplication::instance()) {
            std::fprintf(stderr, "%s\n", report.c_str());
            return;
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [report = std::move(report)] { std::fprintf(stderr, "%s\n", report.c_str()); },
            Qt::QueuedConnection);
    };
}

PlayRecords::PlayRecords(records::CommitQueue &store, const exam::ExamSession &session,
                         const exam::SessionClock &clock)
    : store(store),
      held(store.newRecording()),
      keeper(session, clock, [this](const records::RecordChange &change) { commit(change); }, records::localDateNow)
{
    tellRecordsReport(store); // a recordings directory that could not be made
    // Without a held recording, or with a file that cannot be opened, the keeper still follows the
    // play but is given no recording name, so no record refers to a file that was never written.
    if (held && recorder.open(QString::fromStdString(held->path().string()))) {
        // The clock starts before the recorder joins the log; without it the entries would be
        // stamped 0.
        recorder.startClock(clock);
        logs.add(&recorder);
        keeper.setRecording(held->name());
    }
    logs.add(&keeper);
}

PlayRecords::~PlayRecords()
{
    // Does nothing if playEnded() has already closed the file; otherwise the file must be closed
    // before the hold on it is let go.
    recorder.end();
    held.reset(); // the recording is no longer being written: prune() may judge it
    store.prune(reportOnGuiThread(store));
}

void PlayRecords::commit(const records::RecordChange &change) { store.submit(change, reportOnGuiThread(store)); }

PlayWatchMaker PlayRecords::maker(records::CommitQueue &store)
{
    return [&store](const exam::ExamSession &session, const exam::SessionClock &clock) -> std::unique_ptr<PlayWatch> {
        return std::make_unique<PlayRecords>(store, session, clock);
    };
}

} // namespace app
