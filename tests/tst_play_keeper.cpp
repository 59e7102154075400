// The keeping of a play, without a display (app/play_keeper.h): a scripted
// graduation through the session, its changes committed into a real records
// store on a later turn of the event loop (as a writer thread's answer,
// posted back, comes), tells its graduation once, after its commit, with
// the time and the rank the records file then holds, and each level cleared
// once, after its own; the play's recording is pruned only once the records
// hold it. A play that does not count tells its graduation as the window
// unloads, with nothing kept, and its state dump shows the certificate.

#include "app/play_keeper.h"
#include "app/players_records.h"
#include "exam/designer_names.h"
#include "tests/scripted_graduation.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>

namespace {

constexpr char kDate[] = "2027-01-04T10:00:00";
constexpr std::int64_t kSecondUs = 1'000'000;

// Commits each change through the records' writer thread, as the game
// does, its answer posted back to this thread on a later turn of the loop.
struct LaterCommits {
    records::CommitQueue &queue;
    int asked = 0;
    int answered = 0;

    records::CommitChange function()
    {
        const records::CommitChange behind = app::commitBehindTheWindow(queue);
        return [this, behind](const records::RecordChange &change, records::CommitDone done) {
            ++asked;
            behind(change, [this, done = std::move(done)](const records::RecordBook &after) {
                ++answered;
                done(after);
            });
        };
    }
};

// What the records file holds now, read as `pomuru --records` reads it.
records::RecordBook fileBook(const QTemporaryDir &dir)
{
    const records::RecordsStore::ReadOnly read = records::RecordsStore::readOnly(dir.path().toStdString());
    return read.book.value_or(records::RecordBook{});
}

records::GraduationRecord graduation(std::int64_t timeUs, int failures)
{
    return {"2027-01-02T09:00:00", timeUs, failures, {}, 0};
}

} // namespace

class PlayKeeperTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aGraduationIsToldOnceAfterItsCommit_data();
    void aGraduationIsToldOnceAfterItsCommit();
    void aPlayThatDoesNotCountIsToldAsItUnloads();

private:
    // The scripted graduation's own time and failures, as a first play
    // into records of its own kept them.
    std::int64_t playedUs = 0;
    int playedFailures = 0;
};

void PlayKeeperTest::initTestCase()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    records::CommitQueue queue(records::RecordsStore::open(dir.path().toStdString()));
    LaterCommits commits{queue};
    app::PlayKeeper::Options options;
    options.records = &queue;
    options.commit = commits.function();
    app::PlayKeeper keeper(std::move(options));
    apptest::ScriptedGraduation play;
    QVERIFY(play.play(&keeper));
    QTRY_VERIFY(keeper.settled());
    const records::RecordBook book = fileBook(dir);
    QCOMPARE(book.graduations.size(), std::size_t{1});
    playedUs = book.graduations[0].timeUs;
    playedFailures = book.graduations[0].failures;
    QVERIFY(playedUs > 7 * kSecondUs);
    qInfo("the scripted graduation: %lld us, %d failures", static_cast<long long>(playedUs), playedFailures);
}

void PlayKeeperTest::aGraduationIsToldOnceAfterItsCommit_data()
{
    QTest::addColumn<int>("faster"); // graduations already kept, faster than this one
    QTest::addColumn<int>("slower");
    QTest::addColumn<int>("rank"); // 0: not among the ten
    QTest::newRow("the first") << 0 << 0 << 1;
    QTest::newRow("behind two, ahead of three") << 2 << 3 << 3;
    QTest::newRow("behind ten") << 10 << 0 << 0;
    QTest::newRow("ahead of ten") << 0 << 10 << 1;
}

void PlayKeeperTest::aGraduationIsToldOnceAfterItsCommit()
{
    QFETCH(int, faster);
    QFETCH(int, slower);
    QFETCH(int, rank);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    records::RecordsStore store = records::RecordsStore::open(dir.path().toStdString());
    for (int i = 0; i < faster; ++i)
        store.commit(records::Graduated{graduation(playedUs - (i + 1) * kSecondUs, 0)});
    for (int i = 0; i < slower; ++i)
        store.commit(records::Graduated{graduation(playedUs + (i + 1) * kSecondUs, 0)});

    records::CommitQueue queue(std::move(store));
    LaterCommits commits{queue};
    app::PlayKeeper::Options options;
    options.records = &queue;
    options.commit = commits.function();
    options.dateNow = [] { return std::string(kDate); };
    app::PlayKeeper keeper(std::move(options));

    // Each outcome with the records file as it is when it is told.
    std::vector<app::GraduationKept> graduations;
    std::vector<app::LevelClearKept> clears;
    std::vector<records::RecordBook> filesAtGraduation, filesAtClear;
    int answeredAtGraduation = -1;
    connect(&keeper, &app::PlayKeeper::outcomeKept, this, [&](const app::PlayOutcome &outcome) {
        if (const auto *told = std::get_if<app::GraduationKept>(&outcome)) {
            graduations.push_back(*told);
            filesAtGraduation.push_back(fileBook(dir));
            answeredAtGraduation = commits.answered;
        } else {
            clears.push_back(std::get<app::LevelClearKept>(outcome));
            filesAtClear.push_back(fileBook(dir));
        }
    });
    int settledTold = 0;
    connect(&keeper, &app::PlayKeeper::settledDown, this, [&] { ++settledTold; });

    apptest::ScriptedGraduation play;
    QVERIFY(play.play(&keeper));
    // The window is gone; nothing is committed yet, so nothing is told.
    QVERIFY(commits.asked > 0);
    QCOMPARE(commits.answered, 0);
    QVERIFY(graduations.empty() && clears.empty());
    QVERIFY(!keeper.settled());

    QTRY_VERIFY(keeper.settled());
    QCOMPARE(commits.answered, commits.asked);
    QCoreApplication::processEvents();
    QCOMPARE(settledTold, 1);

    // One graduation, told from the last commit (its own), with what the
    // file held then.
    QCOMPARE(graduations.size(), std::size_t{1});
    QCOMPARE(answeredAtGraduation, commits.asked);
    const app::GraduationKept &told = graduations[0];
    const records::RecordBook &file = filesAtGraduation[0];
    QVERIFY(told.counted);
    QCOMPARE(file.totals.graduations, faster + slower + 1);
    QCOMPARE(told.timeUs, playedUs);
    QCOMPARE(told.failures, playedFailures);
    QCOMPARE(told.rank.value_or(0), rank);
    if (rank > 0) {
        const records::GraduationRecord &kept = file.graduations.at(static_cast<std::size_t>(rank - 1));
        QCOMPARE(kept.date, std::string(kDate));
        QCOMPARE(kept.timeUs, told.timeUs);
        QCOMPARE(kept.recording, file.lastPlay);
    } else {
        for (const records::GraduationRecord &kept : file.graduations)
            QVERIFY(kept.date != kDate);
    }

    // Seven levels cleared, each told once its clear is in the file.
    QCOMPARE(clears.size(), std::size_t{7});
    for (std::size_t i = 0; i < clears.size(); ++i) {
        QCOMPARE(clears[i].level, static_cast<int>(i) + 1);
        const records::LevelRecord &level = filesAtClear[i].levels.at(i);
        QVERIFY(level.clears >= 1);
        QVERIFY(clears[i].best); // the first clears these records have
        QCOMPARE(level.bestClearUs.value_or(-1), clears[i].timeUs);
    }

    // Pruned once the records knew of the play: its recording is kept.
    const records::RecordBook after = fileBook(dir);
    QVERIFY(!after.lastPlay.empty());
    QVERIFY(std::filesystem::exists(queue.recordingPath(after.lastPlay)));
}

void PlayKeeperTest::aPlayThatDoesNotCountIsToldAsItUnloads()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString dump = dir.filePath(QStringLiteral("state.txt"));
    app::PlayKeeper::Options options;
    options.dumpStateTo = dump;
    app::PlayKeeper keeper(std::move(options));
    apptest::ScriptedGraduation play;

    std::vector<app::PlayOutcome> told;
    bool unloadedWhenTold = false;
    bool dumpedWhenTold = true;
    connect(&keeper, &app::PlayKeeper::outcomeKept, this, [&](const app::PlayOutcome &outcome) {
        told.push_back(outcome);
        unloadedWhenTold = play.session.unloaded();
        dumpedWhenTold = QFile::exists(dump);
    });
    int settledTold = 0;
    connect(&keeper, &app::PlayKeeper::settledDown, this, [&] { ++settledTold; });
    QVERIFY(play.play(&keeper));

    QCOMPARE(told.size(), std::size_t{1}); // no level clears: nothing is kept
    const auto *graduation = std::get_if<app::GraduationKept>(&told[0]);
    QVERIFY(graduation);
    QVERIFY(!graduation->counted);
    QVERIFY(!graduation->rank);
    QVERIFY(unloadedWhenTold);
    QVERIFY(dumpedWhenTold); // the dump is written before the certificate comes
    QCOMPARE(settledTold, 1);
    QFile state(dump);
    QVERIFY(state.open(QIODevice::ReadOnly));
    QVERIFY(state.readAll().contains(exam::designer::kGraduationWindow.data()));
}

QTEST_GUILESS_MAIN(PlayKeeperTest)
#include "tst_play_keeper.moc"
