// The records beside the game: where they go, a change written whole or not
// at all (a game killed between its write and its rename), the files it
// will not read moved aside, a directory it cannot write, two games
// committing at once, and the recordings kept within their bound.

#include "records/records_file.h"
#include "records/records_store.h"

#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sys/file.h>
#include <sys/wait.h>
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
        QCOMPARE(store.takeReport(), std::string());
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
    // The new book is written whole beside the old one, and the game dies.
    QVERIFY(textOf(dir() / "records.new").find("level 2 best - stamp 0 attempts 1") != std::string::npos);
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    QCOMPARE(textOf(dir() / "records"), before);

    // The next game is not held up by the dead one's lock nor its new file.
    RecordsStore store = RecordsStore::open(dir());
    QCOMPARE(store.takeReport(), std::string());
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
}

void RecordsStoreTest::aFileItWillNotReadIsMovedAsideOnce()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, asideAs);
    fs::create_directories(dir());
    if (content == "DIR")
        fs::create_directories(dir() / "records" / "inside");
    else
        writeText(dir() / "records", content.toStdString());

    RecordsStore store = RecordsStore::open(dir());
    const std::string report = store.takeReport();
    QVERIFY(!report.empty());
    QCOMPARE(report.find('\n'), std::string::npos);
    QCOMPARE(store.takeReport(), std::string());
    QVERIFY(store.book() == RecordBook{});
    QVERIFY(!store.inMemory());

    const auto names = namesIn(dir());
    const auto aside = std::find_if(names.begin(), names.end(),
                                    [&](const std::string &n) { return n.starts_with(asideAs.toStdString()); });
    QVERIFY2(aside != names.end(), report.c_str());
    QVERIFY(report.find(*aside) != std::string::npos);
    if (content != "DIR")
        QCOMPARE(textOf(dir() / *aside), content.toStdString());
    store.commit(records::ExaminationStarted{});
    QCOMPARE(bookIn(dir()).totals.examinationsStarted, 1);
    QCOMPARE(RecordsStore::open(dir()).takeReport(), std::string());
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
        QVERIFY(read.refusal.empty());
    } else {
        QVERIFY(read.refusal.find((dir() / "records").string()) != std::string::npos);
        QCOMPARE(read.refusal.find('\n'), std::string::npos);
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
    const std::string report = store.takeReport();
    QVERIFY(report.find("a-file") != std::string::npos);
    QVERIFY(store.inMemory());
    QCOMPARE(store.commit(records::LevelArmed{3}).levels.at(2).attempts, 1);
    QCOMPARE(store.commit(records::LevelArmed{3}).levels.at(2).attempts, 2);
    QCOMPARE(store.takeReport(), std::string());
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
            ::_exit(store.takeReport().empty() ? 0 : 4);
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
        QVERIFY(recordings.size() <= records::kKeptGraduations + 1 + 1 + 2); // + this play held, + the two not ours
    }
    store.prune();
    const auto left = namesIn(store.recordingsDirectory());
    std::set<std::string> kept{store.book().lastPlay, "notes.txt", "play-mine.bin"};
    for (const auto &graduation : store.book().graduations)
        kept.insert(graduation.recording);
    QCOMPARE(std::set<std::string>(left.begin(), left.end()), kept);
    QVERIFY(left.size() <= records::kKeptGraduations + 1 + 2);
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

QTEST_APPLESS_MAIN(RecordsStoreTest)
#include "tst_records_store.moc"
