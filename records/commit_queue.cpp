// The writer thread of the records; see commit_queue.h.

#include "records/commit_queue.h"

#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <utility>

namespace records {

struct CommitQueue::Shared {
    explicit Shared(RecordsStore store) : store(std::move(store)) { published = this->store.book(); }

    // One piece of work: a change, a prune, or the retry at the end.
    struct Job {
        std::function<void(RecordsStore &)> run;
        CommitDone done;
    };

    RecordsStore store; // the writer's alone once it runs
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> jobs;
    bool busy = false;
    bool stopping = false;
    bool timedOut = false; // a drain gave up: the writer is stuck on its disk
    // Held while a `done` runs: once the queue is gone none runs any more.
    std::mutex calling;
    bool abandoned = false;
    RecordBook published;
    bool memoryOnly = false;
    std::vector<Notice> report;

    void queue(Job job)
    {
        {
            const std::lock_guard<std::mutex> hold(mutex);
            jobs.push_back(std::move(job));
        }
        wake.notify_one();
    }
};

CommitQueue::CommitQueue(RecordsStore store)
    : shared(std::make_shared<Shared>(std::move(store))), recordings(shared->store.recordingsDirectory())
{
    shared->memoryOnly = shared->store.inMemory();
    shared->report = shared->store.takeReport();
    writer = std::thread(&CommitQueue::write, shared);
}

CommitQueue::~CommitQueue()
{
    bool stuck = false;
    {
        const std::lock_guard<std::mutex> hold(shared->mutex);
        stuck = shared->timedOut;
    }
    // Not waited for twice: a drain that gave up at the game's end is enough.
    const bool drained = drain(stuck ? std::chrono::milliseconds(0) : kEndDrain);
    {
        const std::lock_guard<std::mutex> hold(shared->mutex);
        shared->stopping = true;
    }
    shared->wake.notify_one();
    if (drained) {
        writer.join();
        return;
    }
    // A writer stuck on a disk that hangs keeps what it shares alive and
    // ends with the process; what it was given to call back is not called.
    {
        const std::lock_guard<std::mutex> hold(shared->calling);
        shared->abandoned = true;
    }
    writer.detach();
}

void CommitQueue::write(const std::shared_ptr<Shared> &shared)
{
    std::unique_lock<std::mutex> hold(shared->mutex);
    for (;;) {
        shared->wake.wait(hold, [&] { return shared->stopping || !shared->jobs.empty(); });
        if (shared->jobs.empty())
            return;
        Shared::Job job = std::move(shared->jobs.front());
        shared->jobs.pop_front();
        shared->busy = true;
        hold.unlock();

        job.run(shared->store);
        RecordBook after = shared->store.book();
        std::vector<Notice> report = shared->store.takeReport();
        const bool memoryOnly = shared->store.inMemory();
        hold.lock();
        shared->published = after;
        shared->memoryOnly = memoryOnly;
        shared->report.insert(shared->report.end(), std::make_move_iterator(report.begin()),
                              std::make_move_iterator(report.end()));
        hold.unlock();
        if (job.done) {
            const std::lock_guard<std::mutex> calling(shared->calling);
            if (!shared->abandoned)
                job.done(after);
        }
        hold.lock();
        shared->busy = false;
        if (shared->jobs.empty())
            shared->idle.notify_all();
    }
}

void CommitQueue::submit(RecordChange change, CommitDone done)
{
    shared->queue({[change = std::move(change)](RecordsStore &store) { store.commit(change); }, std::move(done)});
}

void CommitQueue::prune(CommitDone done)
{
    shared->queue({[](RecordsStore &store) { store.prune(); }, std::move(done)});
}

bool CommitQueue::drain(std::chrono::milliseconds limit)
{
    shared->queue({[](RecordsStore &store) { store.flush(); }, {}});
    std::unique_lock<std::mutex> hold(shared->mutex);
    const bool drained = shared->idle.wait_for(hold, limit, [&] { return shared->jobs.empty() && !shared->busy; });
    shared->timedOut = !drained;
    return drained;
}

RecordBook CommitQueue::book() const
{
    const std::lock_guard<std::mutex> hold(shared->mutex);
    return shared->published;
}

std::vector<Notice> CommitQueue::takeReport()
{
    const std::lock_guard<std::mutex> hold(shared->mutex);
    return std::exchange(shared->report, std::vector<Notice>{});
}

bool CommitQueue::inMemory() const
{
    const std::lock_guard<std::mutex> hold(shared->mutex);
    return shared->memoryOnly;
}

std::optional<HeldRecording> CommitQueue::newRecording() const { return shared->store.newRecording(); }

} // namespace records
