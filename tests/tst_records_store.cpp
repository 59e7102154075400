// The records beside the game: where they go, a change written whole or not
// at all (a game killed between its write and its rename), the files it
// will not read moved aside, a directory it cannot write, two games
// committing at once, and the recordings kept within their bound.

#include "records/commit_queue.h"
#include "records/records_file.h"
#include "records/records_store.h"

#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <numeric>
#include <set>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using records::RecordBook;
using records::RecordsStore;

namespace {

std::string textOf(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeText(const fs::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> namesIn(const fs::path &dir)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

RecordBook bookIn(const fs::path &dir)
{
    const auto read = records::parseRecords(textOf(dir / "records"));
    RecordBook unread;
    unread.changeCount = -1; // no count a file can have
    return std::holds_alternative<RecordBook>(read) ? std::get<RecordBook>(read) : unread;
}

// Runs `child` in a process of its own; returns its pid.
template <typename F> pid_t forked(F child)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        child();
        ::_exit(0);
    }
    return pid;
}

int exitStatusOf(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using Clock = std::chrono::steady_clock;
std::int64_t msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Every regular file under `dir`, with its bytes: what must stay as it was.
std::map<std::string, std::string> regularFilesUnder(const fs::path &dir)
{
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_symlink() || !it->is_regular_file())
            continue;
        files[it->path().string()] = textOf(it->path());
    }
    return files;
}

// Every name under `dir` and what it is: no file made, none removed.
std::set<std::string> entriesUnder(const fs::path &dir)
{
    std::set<std::string> names;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); ++it)
        names.insert(it->path().string() + (it->is_symlink() ? " link" : ""));
    return names;
}

// The store's notices as lines of their values, one a notice, to look for
// them: the kind's name, the path, the name moved aside to, the system's
// reason. How the game words them is tst_records_notices'.
std::string reportOf(const std::vector<records::Notice> &notices)
{
    static constexpr std::array kKinds{"LinkLeftAlone",   "CannotMakeDirectory", "CannotRead",        "MovedAside",
                                       "CannotMoveAside", "CannotWrite",         "CannotWriteLock",   "LockHeld",
                                       "CannotLock",      "RecordingsNotOurs",   "RecordingIsALink",  "RefusedReadOnly",
                                       "CannotReadReadOnly"};
    std::string lines;
    for (const records::Notice &notice : notices) {
        if (!lines.empty())
            lines += '\n';
        lines += std::string(kKinds.at(static_cast<std::size_t>(notice.kind))) + " " + notice.path;
        if (!notice.aside.empty())
            lines += " " + notice.aside;
        if (notice.error != 0)
            lines += std::string(" ") + std::strerror(notice.error);
    }
    return lines;
}

// The lines of the store's reports that name `word`.
int linesNaming(const std::vector<std::string> &reports, const std::string &word)
{
    int count = 0;
    for (const std::string &report : reports) {
        std::size_t at = 0;
        while (at <= report.size()) {
            const std::size_t end = std::min(report.find('\n', at), report.size());
            if (report.substr(at, end - at).find(word) != std::string::npos)
                ++count;
            at = end + 1;
        }
    }
    return count;
}

// A game somewhere else on the machine holds the records' lock: a process
// holding its flock, or a game stopped (SIGSTOP) in the middle of its
// commit. A watchdog kills it after kWatchdog, whatever the test does.
class OtherGame {
public:
    static constexpr auto kWatchdog = std::chrono::seconds(5);

    OtherGame(const fs::path &dir, bool stoppedInCommit)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid = forked([&] {
            ::close(ready[0]);
            if (stoppedInCommit) {
                RecordsStore::Options stopped;
                stopped.beforeRename = [&] {
                    ::close(ready[1]);
                    ::raise(SIGSTOP);
                };
                RecordsStore store = RecordsStore::open(dir, stopped);
                store.commit(records::LevelArmed{7});
                ::_exit(store.unwritten() == 0 ? 0 : 5);
            }
            const int fd = ::open((dir / "records.lock").c_str(), O_RDWR | O_CREAT, 0644);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                ::_exit(6);
            ::close(ready[1]);
            ::pause();
        });
        ::close(ready[1]);
        char byte = 0;
        holding = ::read(ready[0], &byte, 1) == 0; // closed once it holds the lock
        ::close(ready[0]);
        watchdog = std::thread([this] {
            std::unique_lock<std::mutex> hold(mutex);
            if (!released.wait_for(hold, kWatchdog, [this] { return over; }))
                ::kill(pid, SIGKILL);
        });
    }
    ~OtherGame()
    {
        letGo(false);
    }
    bool holds() const { return holding && pid > 0; }
    // Ends its hold: resumed (and its commit finished), or killed.
    int letGo(bool resume)
    {
        if (pid <= 0)
            return -1;
        {
            const std::lock_guard<std::mutex> hold(mutex);
            over = true;
        }
        released.notify_all();
        if (watchdog.joinable())
            watchdog.join();
        ::kill(pid, resume ? SIGCONT : SIGKILL);
        const int status = exitStatusOf(std::exchange(pid, -1));
        return status;
    }

private:
    pid_t pid = -1;
    bool holding = false;
    std::mutex mutex;
    std::condition_variable released;
    bool over = false;
    std::thread watchdog;
};

// A small disk of its own (tmpfs), unmounted when this ends; none when
// mounting is refused (not root).
class SmallDisk {
public:
    explicit SmallDisk(fs::path where) : path(std::move(where))
    {
        fs::create_directories(path);
        mounted = ::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=128k") == 0;
    }
    ~SmallDisk()
    {
        if (mounted)
            ::umount2(path.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    explicit operator bool() const { return mounted; }
    // Fills it to its last byte with one file.
    bool fill()
    {
        const int fd = ::open((path / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        const bool full = errno == ENOSPC;
        if (::write(fd, block.data(), 1) < 0) { // the last partial page
        }
        ::close(fd);
        return full;
    }
    void free() { fs::remove(path / "filler"); }
    const fs::path path;

private:
    bool mounted = false;
};

} // namespace

class RecordsStoreTest : public QObject {
    Q_OBJECT

private slots:
    void init() { temp.emplace(); }
    void theDirectoryFollowsTheDataHome_data();
    void theDirectoryFollowsTheDataHome();
    void aCommittedChangeIsThereAtTheNextOpen();
    void aGameKilledBetweenWriteAndRenameLeavesTheOldFileWhole();
    void aFileItWillNotReadIsMovedAsideOnce_data();
    void aFileItWillNotReadIsMovedAsideOnce();
    void theReadOnlyDoorMakesMovesAndWritesNothing_data();
    void theReadOnlyDoorMakesMovesAndWritesNothing();
    void aDirectoryItCannotWriteIsReportedOnce();
    void twoGamesCommittingAtOnceKeepBothChanges();
    void theRecordingsStayWithinTheirBound();
    void aRecordingHeldByAGameIsNotDeleted();
    void aLinkIsNeverWrittenThrough_data();
    void aLinkIsNeverWrittenThrough();
    void aLockHeldElsewhereNeverHoldsTheGame_data();
    void aLockHeldElsewhereNeverHoldsTheGame();
    void aFullDiskCostsOnlyItsMoment_data();
    void aFullDiskCostsOnlyItsMoment();
    void onlyTheLastThreeFilesMovedAsideAreKept();
    void theQueueCommitsInOrderOffTheCallersThread();
    void aHungDiskDoesNotHangTheEnd();
    void aSlowDiskNeverHoldsTheCaller();

private:
    std::optional<QTemporaryDir> temp; // a fresh one for each test
    fs::path base() const { return fs::path(temp->path().toStdString()); }
    fs::path dir() const { return base() / "pomuru"; }
};

void RecordsStoreTest::theDirectoryFollowsTheDataHome_data()
{
    QTest::addColumn<QString>("dataHome"); // "unset" for none
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("directory"); // empty for none
    QTest::newRow("the data home") << "/data" << "/home/a" << "/data/pomuru";
    QTest::newRow("unset") << "unset" << "/home/a" << "/home/a/.local/share/pomuru";
    QTest::newRow("empty") << "" << "/home/a" << "/home/a/.local/share/pomuru";
    QTest::newRow("relative") << "data" << "/home/a" << "/home/a/.local/share/pomuru";
    QTest::newRow("no home either") << "unset" << "" << "";
    QTest::newRow("a relative home") << "x" << "home" << "";
}

void RecordsStoreTest::theDirectoryFollowsTheDataHome()
{
    QFETCH(QString, dataHome);
    QFETCH(QString, home);
    QFETCH(QString, directory);
    const std::string data = dataHome.toStdString();
    const std::string homeDir = home.toStdString();
    const auto chosen = records::recordsDirectory(dataHome == "unset" ? nullptr : data.c_str(), homeDir.c_str());
    QCOMPARE(chosen ? QString::fromStdString(chosen->string()) : QString(), directory);
}

void RecordsStoreTest::aCommittedChangeIsThereAtTheNextOpen()
{
    RecordBook expected;
    {
        RecordsStore store = RecordsStore::open(dir());
        QVERIFY(store.takeReport().empty());
        QVERIFY(!store.inMemory());
        for (const records::RecordChange &change :
             {records::RecordChange{records::ExaminationStarted{}}, records::RecordChange{records::LevelArmed{1}},
              records::RecordChange{records::LevelCleared{1, 4'321'000}}}) {
            records::apply(expected, change);
            QVERIFY(store.commit(change) == expected);
        }
    }
    RecordsStore again = RecordsStore::open(dir());
    QVERIFY(again.book() == expected);
    QCOMPARE(textOf(dir() / "records"), records::serialiseRecords(expected));
    QVERIFY(!fs::exists(dir() / "records.new"));
}

void RecordsStoreTest::aGameKilledBetweenWriteAndRenameLeavesTheOldFileWhole()
{
    {
        RecordsStore store = RecordsStore::open(dir());
        store.commit(records::LevelArmed{1});
    }
    const std::string before = textOf(dir() / "records");
    const pid_t child = forked([this] {
        RecordsStore::Options stopped;
        stopped.beforeRename = [] { ::raise(SIGSTOP); };
        RecordsStore store = RecordsStore::open(dir(), stopped);
        store.commit(records::LevelArmed{2});
    });
    int status = 0;
    QCOMPARE(::waitpid(child, &status, WUNTRACED), child);
    QVERIFY(WIFSTOPPED(status));
    // The new book is written whole beside the old one, in a file of the
    // game's own, and the game dies.
    const auto names = namesIn(dir());
    const auto newFile = std::find_if(names.begin(), names.end(), [&](const std::string &name) {
        return name.starts_with("records.new-" + std::to_string(child) + "-");
    });
    const std::string newText = newFile == names.end() ? std::string() : textOf(dir() / *newFile);
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    QVERIFY(newText.find("level 2 best - stamp 0 attempts 1") != std::string::npos);
    QCOMPARE(textOf(dir() / "records"), before);

    // The next game is not held up by the dead one's lock nor its new file,
    // which it removes.
    RecordsStore store = RecordsStore::open(dir());
    QVERIFY(store.takeReport().empty());
    QCOMPARE(namesIn(dir()), (std::vector<std::string>{"records", "records.lock"}));
    QCOMPARE(store.book().levels.at(1).attempts, 0);
    QCOMPARE(store.commit(records::LevelArmed{2}).levels.at(1).attempts, 1);
    QCOMPARE(bookIn(dir()).levels.at(0).attempts, 1);
}

void RecordsStoreTest::aFileItWillNotReadIsMovedAsideOnce_data()
{
    QTest::addColumn<QByteArray>("content"); // "DIR" for a directory in the file's place
    QTest::addColumn<QString>("asideAs");
    QTest::newRow("damaged") << QByteArray("pomuru records 1\nchanges x\n") << "records.damaged-";
    QTest::newRow("an unknown version") << QByteArray("pomuru records 9\n") << "records.unknown-version-";
    QTest::newRow("another kind of file") << QByteArray("\x7f" "ELF\x02\x01") << "records.not-records-";
    QTest::newRow("a directory in its place") << QByteArray("DIR") << "records.not-a-file-";
    QTest::newRow("a fifo in its place") << QByteArray("FIFO") << "records.not-a-file-";
    QTest::newRow("a GiB, sparse") << QByteArray("HUGE") << "records.too-large-";
    QTest::newRow("one byte past the bound")
        << QByteArray("pomuru records 1\n").append(QByteArray(records::kMaxRecordsFileBytes, '\n'))
        << "records.too-large-";
}

void RecordsStoreTest::aFileItWillNotReadIsMovedAsideOnce()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, asideAs);
    fs::create_directories(dir());
    const bool special = content == "DIR" || content == "FIFO" || content == "HUGE";
    if (content == "DIR")
        fs::create_directories(dir() / "records" / "inside");
    else if (content == "FIFO")
        QCOMPARE(::mkfifo((dir() / "records").c_str(), 0644), 0);
    else if (content == "HUGE")
        fs::resize_file((writeText(dir() / "records", "pomuru records 1\n"), dir() / "records"), 1ull << 30);
    else
        writeText(dir() / "records", content.toStdString());

    const Clock::time_point start = Clock::now();
    RecordsStore store = RecordsStore::open(dir());
    const std::int64_t openMs = msSince(start);
    qInfo("opened in %lld ms", static_cast<long long>(openMs));
    QVERIFY(openMs < 1000); // neither waited on nor read whole: a few ms
    const std::string report = reportOf(store.takeReport());
    QVERIFY(!report.empty());
    QCOMPARE(report.find('\n'), std::string::npos);
    QVERIFY(store.takeReport().empty());
    QVERIFY(store.book() == RecordBook{});
    QVERIFY(!store.inMemory());

    const auto names = namesIn(dir());
    const auto aside = std::find_if(names.begin(), names.end(),
                                    [&](const std::string &n) { return n.starts_with(asideAs.toStdString()); });
    QVERIFY2(aside != names.end(), report.c_str());
    QVERIFY(report.find(*aside) != std::string::npos);
    if (!special)
        QCOMPARE(textOf(dir() / *aside), content.toStdString());
    if (content == "HUGE")
        QCOMPARE(fs::file_size(dir() / *aside), std::uintmax_t{1} << 30);
    store.commit(records::ExaminationStarted{});
    QCOMPARE(bookIn(dir()).totals.examinationsStarted, 1);
    QVERIFY(RecordsStore::open(dir()).takeReport().empty());
}

// pomuru --records: the book or one line, and the directory as it was
// (none made, no file moved aside, no lock file).
void RecordsStoreTest::theReadOnlyDoorMakesMovesAndWritesNothing_data()
{
    QTest::addColumn<QByteArray>("content"); // "NONE": no file; "NODIR": no directory; "DIR": one in its place
    QTest::addColumn<bool>("readable");
    QTest::newRow("no directory yet") << QByteArray("NODIR") << true;
    QTest::newRow("no file yet") << QByteArray("NONE") << true;
    QTest::newRow("a book") << QByteArray() << true;
    QTest::newRow("damaged") << QByteArray("pomuru records 1\nchanges x\n") << false;
    QTest::newRow("an unknown version") << QByteArray("pomuru records 9\n") << false;
    QTest::newRow("a directory in its place") << QByteArray("DIR") << false;
}

void RecordsStoreTest::theReadOnlyDoorMakesMovesAndWritesNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, readable);
    RecordBook written;
    if (content != "NODIR") {
        fs::create_directories(dir());
        if (content == "DIR") {
            fs::create_directories(dir() / "records" / "inside");
        } else if (content.isEmpty()) {
            RecordsStore store = RecordsStore::open(dir());
            written = store.commit(records::LevelArmed{3});
            fs::remove(dir() / "records.lock");
        } else if (content != "NONE") {
            writeText(dir() / "records", content.toStdString());
        }
    }
    const std::vector<std::string> before = fs::exists(dir()) ? namesIn(dir()) : std::vector<std::string>{};
    const std::string textBefore = content == "DIR" ? std::string() : textOf(dir() / "records");

    const RecordsStore::ReadOnly read = RecordsStore::readOnly(dir());
    QCOMPARE(read.book.has_value(), readable);
    if (readable) {
        QVERIFY(*read.book == written);
        QVERIFY(!read.refusal);
    } else {
        QVERIFY(read.refusal);
        QCOMPARE(read.refusal->path, (dir() / "records").string());
    }
    QCOMPARE(fs::exists(dir()), content != "NODIR");
    if (fs::exists(dir()))
        QCOMPARE(namesIn(dir()), before);
    if (content != "DIR")
        QCOMPARE(textOf(dir() / "records"), textBefore);
}

void RecordsStoreTest::aDirectoryItCannotWriteIsReportedOnce()
{
    // Under a regular file no directory can be made, root or not.
    writeText(base() / "a-file", "x");
    RecordsStore store = RecordsStore::open(base() / "a-file" / "pomuru");
    const std::string report = reportOf(store.takeReport());
    QVERIFY(report.find("a-file") != std::string::npos);
    QVERIFY(store.inMemory());
    QCOMPARE(store.commit(records::LevelArmed{3}).levels.at(2).attempts, 1);
    QCOMPARE(store.commit(records::LevelArmed{3}).levels.at(2).attempts, 2);
    QVERIFY(store.takeReport().empty());
    QVERIFY(!store.newRecording());
    store.prune();
    QCOMPARE(textOf(base() / "a-file"), "x");
}

void RecordsStoreTest::twoGamesCommittingAtOnceKeepBothChanges()
{
    constexpr int kGames = 3;
    constexpr int kChangesEach = 40;
    RecordsStore::open(dir()).commit(records::Seen{});
    int go[2];
    QCOMPARE(::pipe(go), 0);
    std::vector<pid_t> games;
    for (int g = 0; g < kGames; ++g) {
        games.push_back(forked([&, g] {
            ::close(go[1]);
            char byte = 0;
            if (::read(go[0], &byte, 1) != 0) // all start when the pipe closes
                ::_exit(3);
            RecordsStore store = RecordsStore::open(dir());
            for (int i = 0; i < kChangesEach; ++i)
                store.commit(records::LevelArmed{g + 1});
            store.commit(records::Played{1000});
            // A commit that found the lock busy past its patience is kept
            // and written at the end, as the game's end does.
            for (int tries = 0; store.unwritten() > 0 && tries < 100; ++tries)
                store.flush();
            const std::string report = reportOf(store.takeReport());
            const bool onlyBusy = report.empty()
                                  || (report.find('\n') == std::string::npos
                                      && report.find("LockHeld") != std::string::npos);
            ::_exit(store.unwritten() == 0 && onlyBusy ? 0 : 4);
        }));
    }
    ::close(go[0]);
    ::close(go[1]);
    for (const pid_t game : games)
        QCOMPARE(exitStatusOf(game), 0);
    const RecordBook book = bookIn(dir());
    for (int g = 0; g < kGames; ++g)
        QCOMPARE(book.levels.at(static_cast<std::size_t>(g)).attempts, kChangesEach);
    QCOMPARE(book.totals.playedUs, kGames * 1000);
    QCOMPARE(book.changeCount, 1 + kGames * (kChangesEach + 1));
}

void RecordsStoreTest::theRecordingsStayWithinTheirBound()
{
    RecordsStore store = RecordsStore::open(dir());
    fs::create_directories(store.recordingsDirectory());
    writeText(store.recordingsDirectory() / "notes.txt", "mine");
    writeText(store.recordingsDirectory() / "play-mine.bin", "mine");
    writeText(store.recordingsDirectory() / "play-mine.txt", "mine, by its name not the game's");
    constexpr int kPlays = 20;
    for (int play = 0; play < kPlays; ++play) {
        auto held = store.newRecording();
        QVERIFY(held);
        QVERIFY(held->name().starts_with("play-") && held->name().ends_with(".txt"));
        writeText(held->path(), "# pomuru recording 1\n");
        store.commit(records::LastPlay{held->name()});
        // Every third play graduates, the later ones faster than some before.
        if (play % 3 == 0) {
            const std::int64_t timeUs = 600'000'000 + ((play * 7) % 11) * 10'000'000;
            store.commit(records::Graduated{{"2027-01-03T17:05:00", timeUs, 0, held->name(), 0}});
        }
        const auto recordings = namesIn(store.recordingsDirectory());
        QVERIFY(recordings.size() <= records::kKeptGraduations + 1 + 1 + 3); // + this play held, + the three not ours
    }
    store.prune();
    const auto left = namesIn(store.recordingsDirectory());
    std::set<std::string> kept{store.book().lastPlay, "notes.txt", "play-mine.bin", "play-mine.txt"};
    for (const auto &graduation : store.book().graduations)
        kept.insert(graduation.recording);
    QCOMPARE(std::set<std::string>(left.begin(), left.end()), kept);
    QVERIFY(left.size() <= records::kKeptGraduations + 1 + 3);
    QCOMPARE(store.book().graduations.size(), std::size_t{7});
}

void RecordsStoreTest::aRecordingHeldByAGameIsNotDeleted()
{
    RecordsStore store = RecordsStore::open(dir());
    auto first = store.newRecording();
    QVERIFY(first);
    // Another game records meanwhile, in a process of its own.
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t other = forked([&] {
        RecordsStore game = RecordsStore::open(dir());
        auto held = game.newRecording();
        const std::string name = held ? held->name() : std::string();
        if (::write(ready[1], name.data(), name.size()) < 0)
            ::_exit(1);
        ::close(ready[1]);
        ::pause(); // recording until killed
    });
    ::close(ready[1]);
    char name[256] = {};
    QVERIFY(::read(ready[0], name, sizeof name - 1) > 0);
    ::close(ready[0]);
    const std::string othersName = name;
    QVERIFY(othersName != first->name());

    auto second = store.newRecording();
    QVERIFY(second);
    const std::string secondName = second->name();
    store.commit(records::LastPlay{first->name()});
    second.reset(); // ended, neither kept nor held: it goes
    store.prune();
    const auto left = namesIn(store.recordingsDirectory());
    QCOMPARE(std::set<std::string>(left.begin(), left.end()), (std::set<std::string>{first->name(), othersName}));
    ::kill(other, SIGKILL);
    exitStatusOf(other);
    store.prune(); // the other game is gone: its recording is neither kept nor held
    QCOMPARE(namesIn(store.recordingsDirectory()), std::vector<std::string>{first->name()});
    QVERIFY(secondName != othersName);
}

// A player's desktop with links where the game's files go. A play (a
// start, a failure, a clear, the last play, the records seen) and a prune
// later, every file outside is as it was, every link still the link it
// was, and each link the game found in its way reported once. Only a link
// to this game's own records is written through: the file it points to is
// updated in its own directory.
void RecordsStoreTest::aLinkIsNeverWrittenThrough_data()
{
    QTest::addColumn<QString>("link");       // its path in the records' directory
    QTest::addColumn<QString>("target");     // where it points: "OWN", "PASSWD", "FIFO", "NOTHING", "DIR" or a path
    QTest::addColumn<int>("reports");        // report lines naming the link
    QTest::addColumn<bool>("recordsWritten"); // the play is in dir/records
    QTest::newRow("records.new") << "records.new" << "PASSWD" << 0 << true;
    QTest::newRow("the game's own new names") << "NEWNAMES" << "PASSWD" << 0 << true;
    QTest::newRow("records.lock to nothing") << "records.lock" << "NOTHING" << 1 << false;
    QTest::newRow("records.lock to a passwd file") << "records.lock" << "PASSWD" << 1 << false;
    QTest::newRow("a recording") << "recordings/play-20270101T000000-1.txt" << "PASSWD" << 1 << true;
    QTest::newRow("recordings itself") << "recordings" << "DIR" << 1 << true;
    QTest::newRow("records to a passwd file") << "records" << "PASSWD" << 1 << false;
    QTest::newRow("records to a fifo") << "records" << "FIFO" << 1 << false;
    QTest::newRow("records to /dev/zero") << "records" << "/dev/zero" << 1 << false;
    QTest::newRow("records to nothing") << "records" << "NOTHING" << 1 << false;
    QTest::newRow("records to the game's own elsewhere") << "records" << "OWN" << 0 << false;
}

void RecordsStoreTest::aLinkIsNeverWrittenThrough()
{
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(int, reports);
    QFETCH(bool, recordsWritten);
    const fs::path elsewhere = base() / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(dir() / "recordings");
    const std::string passwd = "root:x:0:0:root:/root:/bin/bash\nplayer:x:1000:1000::/home/player:/bin/sh\n";
    RecordBook own;
    records::apply(own, records::ExaminationStarted{});
    fs::path pointsTo;
    if (target == "PASSWD") {
        pointsTo = elsewhere / "passwd";
        writeText(pointsTo, passwd);
    } else if (target == "FIFO") {
        pointsTo = elsewhere / "fifo";
        QCOMPARE(::mkfifo(pointsTo.c_str(), 0644), 0);
    } else if (target == "NOTHING") {
        pointsTo = elsewhere / "made-by-nobody";
    } else if (target == "DIR") {
        pointsTo = elsewhere / "recordings";
        fs::create_directories(pointsTo);
        writeText(pointsTo / "play-20270101T000000-1.txt", "# pomuru recording 1\n");
        writeText(pointsTo / "play-20270101T000000-2.txt", "# pomuru recording 1\n");
        fs::remove(dir() / "recordings");
    } else if (target == "OWN") {
        fs::create_directories(elsewhere / "dotfiles");
        pointsTo = elsewhere / "dotfiles" / "pomuru-records";
        writeText(pointsTo, records::serialiseRecords(own));
    } else {
        pointsTo = target.toStdString();
    }
    std::vector<fs::path> links;
    if (link == "NEWNAMES") {
        // The names this game would give its new files, each a link.
        for (int n = 0; n < 1000; ++n)
            links.push_back(dir() / ("records.new-" + std::to_string(::getpid()) + "-" + std::to_string(n)));
    } else {
        links.push_back(dir() / link.toStdString());
    }
    for (const fs::path &path : links)
        fs::create_symlink(pointsTo, path);
    const auto filesBefore = regularFilesUnder(elsewhere);
    const auto entriesBefore = entriesUnder(elsewhere);

    std::vector<std::string> told;
    const Clock::time_point start = Clock::now();
    RecordsStore store = RecordsStore::open(dir());
    qInfo("opened in %lld ms", static_cast<long long>(msSince(start)));
    told.push_back(reportOf(store.takeReport()));
    const auto recording = store.newRecording();
    const std::string name = recording ? recording->name() : RecordsStore::newRecordingName();
    for (const records::RecordChange &change :
         {records::RecordChange{records::ExaminationStarted{}}, records::RecordChange{records::LevelArmed{1}},
          records::RecordChange{records::LevelFailed{1}}, records::RecordChange{records::LevelArmed{1}},
          records::RecordChange{records::LevelCleared{1, 30'000'000}}, records::RecordChange{records::LastPlay{name}},
          records::RecordChange{records::Seen{}}}) {
        store.commit(change);
        told.push_back(reportOf(store.takeReport()));
    }
    store.prune();
    told.push_back(reportOf(store.takeReport()));
    const std::string everything = [&] {
        std::string all;
        for (const std::string &line : told)
            all += line + "|";
        return all;
    }();

    // The play is kept all the same.
    QCOMPARE(store.book().levels.at(0).clears, 1);
    QCOMPARE(store.book().levels.at(0).failures, 1);
    // Nothing outside changed, nothing made, nothing removed; every link stays.
    if (target == "OWN") {
        const auto read = records::parseRecords(textOf(pointsTo));
        QVERIFY(std::holds_alternative<RecordBook>(read));
        QVERIFY(std::get<RecordBook>(read) == store.book());
        QCOMPARE(std::get<RecordBook>(read).totals.examinationsStarted, 2); // its own and this play's
        QCOMPARE(namesIn(pointsTo.parent_path()), std::vector<std::string>{"pomuru-records"});
        QVERIFY(!store.inMemory());
    } else {
        QVERIFY2(regularFilesUnder(elsewhere) == filesBefore, everything.c_str());
        QVERIFY2(entriesUnder(elsewhere) == entriesBefore, everything.c_str());
    }
    for (const fs::path &path : links) {
        QVERIFY2(fs::is_symlink(fs::symlink_status(path)), path.c_str());
        QCOMPARE(fs::read_symlink(path), pointsTo);
    }
    const std::string named = links.size() == 1 ? links.front().filename().string() : "records.new";
    QVERIFY2(linesNaming(told, named) == reports, everything.c_str());
    QCOMPARE(store.inMemory(), !recordsWritten && target != "OWN");
    if (recordsWritten)
        QCOMPARE(bookIn(dir()).levels.at(0).clears, 1);
}

// Another game holds the records' lock. Neither opening the records nor a
// commit waits for it: the change is kept, said once, and written with the
// next change once the other game has let go, beside the other's own.
void RecordsStoreTest::aLockHeldElsewhereNeverHoldsTheGame_data()
{
    QTest::addColumn<bool>("stoppedInCommit");
    QTest::newRow("a game holding the lock") << false;
    QTest::newRow("a game stopped in its commit") << true;
}

void RecordsStoreTest::aLockHeldElsewhereNeverHoldsTheGame()
{
    QFETCH(bool, stoppedInCommit);
    RecordsStore::open(dir()).commit(records::ExaminationStarted{});
    OtherGame other(dir(), stoppedInCommit);
    QVERIFY(other.holds());

    std::vector<std::string> told;
    const Clock::time_point start = Clock::now();
    RecordsStore store = RecordsStore::open(dir());
    const std::int64_t openMs = msSince(start);
    told.push_back(reportOf(store.takeReport()));
    store.commit(records::LevelArmed{2});
    told.push_back(reportOf(store.takeReport()));
    const std::int64_t commitMs = msSince(start) - openMs;
    qInfo("opened in %lld ms, committed in %lld ms", static_cast<long long>(openMs),
          static_cast<long long>(commitMs));
    // Had it waited, the other game would have been let go by its watchdog.
    QVERIFY(msSince(start) < std::chrono::milliseconds(OtherGame::kWatchdog).count() - 1000);
    QCOMPARE(store.book().levels.at(1).attempts, 1); // kept
    QCOMPARE(bookIn(dir()).levels.at(1).attempts, 0); // not written
    store.commit(records::LevelFailed{2});
    told.push_back(reportOf(store.takeReport()));
    QCOMPARE(linesNaming(told, "LockHeld"), 1);

    QCOMPARE(other.letGo(stoppedInCommit), stoppedInCommit ? 0 : -1);
    store.commit(records::LevelArmed{3});
    QVERIFY(store.takeReport().empty());
    const RecordBook book = bookIn(dir());
    QCOMPARE(book.levels.at(1).attempts, 1);
    QCOMPARE(book.levels.at(1).failures, 1);
    QCOMPARE(book.levels.at(2).attempts, 1);
    QCOMPARE(book.levels.at(6).attempts, stoppedInCommit ? 1 : 0); // the other game's own
    QCOMPARE(book.changeCount, 1 + 3 + (stoppedInCommit ? 1 : 0));
}

// The disk full at a commit, then space again: the change that failed and
// those after it are all written, at the next change or at the end; no
// empty new file is left.
void RecordsStoreTest::aFullDiskCostsOnlyItsMoment_data()
{
    QTest::addColumn<bool>("atTheEnd"); // retried by flush(), not by a change
    QTest::newRow("retried at the next change") << false;
    QTest::newRow("retried at the end") << true;
}

void RecordsStoreTest::aFullDiskCostsOnlyItsMoment()
{
    QFETCH(bool, atTheEnd);
    SmallDisk disk(base() / "disk");
    if (!disk)
        QSKIP("no tmpfs can be mounted here (not root)");
    const fs::path records = disk.path / "pomuru";
    RecordsStore store = RecordsStore::open(records);
    store.commit(records::ExaminationStarted{});
    QCOMPARE(bookIn(records).totals.examinationsStarted, 1);

    QVERIFY(disk.fill());
    std::vector<std::string> told;
    store.commit(records::LevelArmed{1});
    told.push_back(reportOf(store.takeReport()));
    store.commit(records::LevelFailed{1});
    told.push_back(reportOf(store.takeReport()));
    QCOMPARE(linesNaming(told, "No space left on device"), 1);
    QCOMPARE(store.unwritten(), std::size_t{2});
    QCOMPARE(bookIn(records).levels.at(0).attempts, 0);
    QCOMPARE(namesIn(records), (std::vector<std::string>{"records", "records.lock"})); // no new file left

    disk.free();
    if (atTheEnd)
        store.flush();
    else
        store.commit(records::LevelArmed{1});
    QCOMPARE(store.unwritten(), std::size_t{0});
    const RecordBook book = bookIn(records);
    QCOMPARE(book.levels.at(0).attempts, atTheEnd ? 1 : 2);
    QCOMPARE(book.levels.at(0).failures, 1);
    QVERIFY(book == store.book());
    QVERIFY(store.takeReport().empty());
}

void RecordsStoreTest::onlyTheLastThreeFilesMovedAsideAreKept()
{
    fs::create_directories(dir());
    writeText(dir() / "records.damaged-mine", "a name the game never gives");
    constexpr int kBad = 5;
    for (int n = 0; n < kBad; ++n) {
        writeText(dir() / "records", "pomuru records 1\nchanges " + std::to_string(n) + "x\n");
        RecordsStore store = RecordsStore::open(dir());
        QVERIFY(!store.takeReport().empty());
        store.commit(records::Seen{});
    }
    std::set<std::string> aside;
    for (const std::string &name : namesIn(dir()))
        if (name.starts_with("records.damaged-2"))
            aside.insert(textOf(dir() / name));
    std::set<std::string> last;
    for (int n = kBad - 3; n < kBad; ++n)
        last.insert("pomuru records 1\nchanges " + std::to_string(n) + "x\n");
    QCOMPARE(aside, last);
    QVERIFY(fs::exists(dir() / "records.damaged-mine"));
}

// The queue commits in the order of submission, one at a time, each `done`
// on its writer thread with the book after that change.
void RecordsStoreTest::theQueueCommitsInOrderOffTheCallersThread()
{
    constexpr int kChanges = 30;
    records::CommitQueue queue(RecordsStore::open(dir()));
    std::mutex mutex;
    std::vector<std::int64_t> counts;
    std::set<std::thread::id> threads;
    for (int i = 0; i < kChanges; ++i)
        queue.submit(records::LevelArmed{i % 7 + 1}, [&](const RecordBook &after) {
            const std::lock_guard<std::mutex> hold(mutex);
            counts.push_back(after.changeCount);
            threads.insert(std::this_thread::get_id());
        });
    QVERIFY(queue.drain(std::chrono::seconds(30)));
    std::vector<std::int64_t> expected(kChanges);
    std::iota(expected.begin(), expected.end(), 1);
    QCOMPARE(counts, expected);
    QCOMPARE(threads.size(), std::size_t{1});
    QVERIFY(!threads.contains(std::this_thread::get_id()));
    QVERIFY(queue.book() == bookIn(dir()));
    QCOMPARE(bookIn(dir()).levels.at(0).attempts, 5);
    QVERIFY(queue.takeReport().empty());
}

// A disk that hangs in the middle of a commit: the end waits for it no
// longer than it was told to, and what was queued is written once it comes
// back.
void RecordsStoreTest::aHungDiskDoesNotHangTheEnd()
{
    std::mutex mutex;
    std::condition_variable changed;
    bool hung = false, back = false;
    RecordsStore::Options options;
    options.beforeRename = [&] {
        std::unique_lock<std::mutex> hold(mutex);
        hung = true;
        changed.notify_all();
        changed.wait(hold, [&] { return back; });
    };
    records::CommitQueue queue(RecordsStore::open(dir(), options));
    queue.submit(records::LevelArmed{1}, {});
    queue.submit(records::LevelArmed{2}, {});
    {
        std::unique_lock<std::mutex> hold(mutex);
        changed.wait(hold, [&] { return hung; });
    }
    const Clock::time_point start = Clock::now();
    QVERIFY(!queue.drain(std::chrono::milliseconds(200)));
    qInfo("gave up after %lld ms", static_cast<long long>(msSince(start)));
    {
        const std::lock_guard<std::mutex> hold(mutex);
        back = true;
    }
    changed.notify_all();
    QVERIFY(queue.drain(std::chrono::seconds(30)));
    QCOMPARE(bookIn(dir()).levels.at(1).attempts, 1);
}

// Under the slow disk (tests/slow_disk.cpp preloaded: 500 ms to every fsync
// and rename), a commit made in place takes its seconds; submitted to the
// queue it costs the caller nothing of them, and all is written.
void RecordsStoreTest::aSlowDiskNeverHoldsTheCaller()
{
    const char *preloaded = std::getenv("LD_PRELOAD");
    if (!preloaded || !std::string(preloaded).ends_with("slow_disk.so"))
        QSKIP("run under the slow disk: tst_records_store_slow_disk");
    Clock::time_point start = Clock::now();
    RecordsStore::open(dir()).commit(records::ExaminationStarted{});
    const std::int64_t inPlaceMs = msSince(start);
    QVERIFY(inPlaceMs >= 1000); // the new file's fsync, its rename, the directory's fsync

    records::CommitQueue queue(RecordsStore::open(dir()));
    std::int64_t longestMs = 0;
    constexpr int kChanges = 3;
    for (int i = 0; i < kChanges; ++i) {
        start = Clock::now();
        queue.submit(records::LevelArmed{1}, {});
        longestMs = std::max(longestMs, msSince(start));
    }
    start = Clock::now();
    const RecordBook shown = queue.book();
    longestMs = std::max(longestMs, msSince(start));
    qInfo("a commit in place: %lld ms; the longest submit or book(): %lld ms", static_cast<long long>(inPlaceMs),
          static_cast<long long>(longestMs));
    QVERIFY(longestMs < 100);
    QCOMPARE(shown.totals.examinationsStarted, 1);
    QVERIFY(queue.drain(std::chrono::seconds(60)));
    QCOMPARE(bookIn(dir()).levels.at(0).attempts, kChanges);
}

QTEST_APPLESS_MAIN(RecordsStoreTest)
#include "tst_records_store.moc"
