// The records as the real game keeps them, on an X display: level 1 played
// with keys to its erase is in `pomuru --records` with the time it was in
// play, and still there after the game starts again; a graduation the
// keeper heard in full (with its recording) is listed in the records
// window, and Watch plays it to the certificate in a viewer of its own
// while the game in progress waits, as it was, paused: a patient player's
// graduation of more than five minutes, watched at ×16, never pausing by
// itself and in a sixteenth of its time (and a few seconds); a missing or
// broken recording says so on its row.

#include "app/app_flow.h"
#include "app/play_keeper.h"
#include "app/players_records.h"
#include "app/replay_file.h"
#include "app/windows/records_window.h"
#include "tests/app_test_support.h"
#include "tests/flow_test_support.h"
#include "tests/scripted_graduation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

namespace {

constexpr std::int64_t kTickUs = 15625; // the 64 Hz of the balls' timers

struct Game {
    apptest::VirtualTicks *clock = nullptr;
    std::unique_ptr<app::AppFlow> flow;

    // Real ticks unless `virtualClock`.
    Game(records::CommitQueue &store, bool virtualClock, const QString &recordTo = {})
    {
        app::AppFlow::Setup setup;
        setup.records = &store;
        setup.playCounts = true;
        setup.recordTo = recordTo;
        if (virtualClock) {
            apptest::onVirtualClock(setup, clock);
        }
        flow = std::make_unique<app::AppFlow>(std::move(setup));
    }

    app::ExamWindow *toExamination() { return apptest::toExamination(*flow); }
};

QByteArray runGame(const QStringList &arguments, const QStringList &environment = {}, int *status = nullptr)
{
    QProcess game;
    QProcessEnvironment session = QProcessEnvironment::systemEnvironment();
    session.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en")); // the table is read in English
    for (const QString &variable : environment)
        session.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    game.setProcessEnvironment(session);
    game.start(QStringLiteral(POMURU_BIN), arguments);
    if (!game.waitForFinished(60000))
        return {};
    if (status)
        *status = game.exitStatus() == QProcess::NormalExit ? game.exitCode() : -1;
    return game.readAllStandardOutput();
}

// "1      0:41.27    1/1 ..." of `pomuru --records`: the level's best in
// microseconds, its clears and attempts.
struct LevelLine {
    std::int64_t bestUs = -1;
    QString clears;
};

LevelLine levelLine(const QByteArray &table, int level)
{
    for (const QByteArray &line : table.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() < 3 || words[0] != QByteArray::number(level))
            continue;
        const QList<QByteArray> time = words[1].split(':');
        if (time.size() != 2)
            return {-1, QString::fromLatin1(words[2])};
        const std::int64_t us = time[0].toLongLong() * 60'000'000 + std::llround(time[1].toDouble() * 1e6);
        return {us, QString::fromLatin1(words[2])};
    }
    return {};
}

QLabel *label(QWidget *window, const QString &name)
{
    return window->findChild<QLabel *>(name);
}

// A store in `home` holding one graduation, heard in full by the keeper
// with its recording; `boxes` counts the boxes it showed.
std::unique_ptr<records::CommitQueue> storeWithAGraduation(const QTemporaryDir &home,
                                                           apptest::Patience patience = {}, int *boxes = nullptr)
{
    auto store = std::make_unique<records::CommitQueue>(
        records::RecordsStore::open(home.filePath(QStringLiteral("pomuru")).toStdString()));
    apptest::ScriptedGraduation graduation(patience);
    {
        app::PlayKeeper::Options kept;
        kept.records = store.get();
        kept.commit = app::commitBehindTheWindow(*store);
        app::PlayKeeper keeping(std::move(kept));
        if (!graduation.play(&keeping))
            return nullptr;
        if (!QTest::qWaitFor([&] { return keeping.settled(); }, 10000))
            return nullptr;
    }
    if (!store->drain(std::chrono::seconds(10)) || store->book().graduations.size() != 1)
        return nullptr;
    if (boxes)
        *boxes = graduation.host.boxes;
    return store;
}

// The game in progress: level 1 in play, then the records window opened
// with F3 (which pauses it).
app::ExamWindow *gameWithTheRecordsOpen(Game &game)
{
    app::ExamWindow *window = game.toExamination();
    if (!window)
        return nullptr;
    {
        apptest::ReturnOnBoxes boxes;
        apptest::pressKey(window, Qt::Key_N, Qt::ControlModifier); // はじめから
        apptest::pressKey(window, Qt::Key_Return);                  // 確認
        if (!QTest::qWaitFor([window] { return window->state().timers[exam::TimerId::Ball1].enabled; }, 10000))
            return nullptr;
    }
    apptest::pressKey(window, Qt::Key_F3);
    const auto open = [&game, window] {
        return game.flow->recordsWindow() && game.flow->recordsWindow()->isVisible() && window->paused();
    };
    return QTest::qWaitFor(open, 10000) ? window : nullptr;
}

QPushButton *watchButton(app::AppFlow &flow)
{
    return flow.recordsWindow()->findChild<QPushButton *>(QStringLiteral("graduation1Recording"));
}

} // namespace

class RecordsPlay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void levelOneClearedIsKeptAcrossARestart();
    void aGraduationIsListedAndWatchedBesideTheGame();
    void theViewerNeverEndsTheGameAndTheGameEndsAsBefore();

private:
    QTemporaryDir data;
};

void RecordsPlay::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display (run through display_session.sh)");
    QVERIFY(data.isValid());
    // The records of every game here, this one's and the real program's.
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    apptest::setUpApplication();
}

void RecordsPlay::levelOneClearedIsKeptAcrossARestart()
{
    std::int64_t armedUs = 0, erasedUs = 0;
    const QString playedFile = data.filePath(QStringLiteral("played.txt"));
    {
        records::CommitQueue store(app::openPlayersRecords());
        Game game(store, true, playedFile); // --record FILE counts like any other play
        app::ExamWindow *window = game.toExamination();
        QVERIFY(window);
        apptest::ReturnOnBoxes boxes;
        apptest::pressKey(window, Qt::Key_N, Qt::ControlModifier); // はじめから
        apptest::pressKey(window, Qt::Key_Return);                  // 確認, and Return on its box
        QTRY_VERIFY(window->state().timers[exam::TimerId::Ball1].enabled);
        armedUs = game.clock->nowUs();
        for (int tick = 0; tick < 5000 && window->state().timers[exam::TimerId::Ball1].enabled; ++tick) {
            if (window->state().delGauge.width > 2500) {
                erasedUs = game.clock->nowUs();
                apptest::pressKey(window, Qt::Key_E);
                break;
            }
            if (window->state().pkGauge.width >= 2500 && apptest::ScriptedGraduation::shouldDeflect(window->state()))
                apptest::pressKey(window, Qt::Key_D);
            game.clock->advance(16);
        }
        QVERIFY(erasedUs > armedUs);
        QTRY_COMPARE(window->state().level, 2); // passed: level 2 waits
        apptest::pressKey(window, Qt::Key_Q, Qt::ControlModifier); // 終わりにする
        QTRY_VERIFY(game.flow->examination() == nullptr);
        apptest::processUnloads();
    }
    const std::int64_t inPlayUs = erasedUs - armedUs;

    int status = -1;
    const QByteArray table = runGame({QStringLiteral("--records")}, {}, &status);
    QCOMPARE(status, 0);
    const LevelLine one = levelLine(table, 1);
    QCOMPARE(one.clears, QStringLiteral("1/1"));
    qInfo("level 1: %lld us in play, %lld us in the table", static_cast<long long>(inPlayUs),
          static_cast<long long>(one.bestUs));
    // The table shows hundredths, rounded down.
    QVERIFY2(one.bestUs > inPlayUs - kTickUs - 10'000 && one.bestUs <= inPlayUs + kTickUs,
             qPrintable(QStringLiteral("%1 us in play, %2 us kept").arg(inPlayUs).arg(one.bestUs)));
    QCOMPARE(levelLine(table, 2).clears, QStringLiteral("0/0"));
    QVERIFY(table.contains("Examinations started: 1"));

    // The real game starts again (and ends after its splash): the record stays.
    status = -1;
    runGame({}, {QStringLiteral("POMURU_BENCH_EXIT_AFTER_SPLASH=1"), QStringLiteral("QT_QPA_PLATFORM=xcb")}, &status);
    QCOMPARE(status, 0);
    QCOMPARE(runGame({QStringLiteral("--records")}), table);
    // The play's recording is kept as the last play; --record wrote its own.
    QCOMPARE(QDir(data.filePath(QStringLiteral("pomuru/recordings"))).entryList(QDir::Files).size(), 1);
    QFile played(playedFile);
    QVERIFY(played.open(QIODevice::ReadOnly));
    QVERIFY(played.readAll().contains("click Command2"));

    // Watching it with --replay is no play: the records stay as they were.
    QTemporaryDir config;
    QVERIFY(QDir().mkpath(config.filePath(QStringLiteral("pomuru"))));
    QFile settings(config.filePath(QStringLiteral("pomuru/pomuru.conf")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[play]\npause_when_left=true\n"); // nobody watches it: held only when asked
    settings.close();
    status = -1;
    runGame({QStringLiteral("--replay"), playedFile},
            {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("XDG_CONFIG_HOME=") + config.path()}, &status);
    QCOMPARE(status, 0);
    QCOMPARE(runGame({QStringLiteral("--records")}), table);
    QCOMPARE(QDir(data.filePath(QStringLiteral("pomuru/recordings"))).entryList(QDir::Files).size(), 1);
}

void RecordsPlay::aGraduationIsListedAndWatchedBesideTheGame()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // Every box left open 12 s, every はじめから, 確認 and つづきから 12 s late.
    int boxes = 0;
    std::unique_ptr<records::CommitQueue> store =
        storeWithAGraduation(home, apptest::Patience{12'000'000, 12'000'000, true}, &boxes);
    QVERIFY(store);
    const QString recording =
        QString::fromStdString(store->recordingPath(store->book().graduations[0].recording).string());
    QVERIFY(QFile::exists(recording));
    QString unread;
    const std::optional<std::vector<record::RecordedEntry>> entries = app::readReplay(recording, unread);
    QVERIFY2(entries && !entries->empty(), qPrintable(unread));
    const std::int64_t playUs = entries->back().timeUs;
    qInfo("the graduation: %.1f s with %d boxes", static_cast<double>(playUs) / 1e6, boxes);
    QVERIFY(playUs >= 5 * 60'000'000LL);
    QVERIFY(boxes >= 10);

    Game game(*store, false);
    app::ExamWindow *window = gameWithTheRecordsOpen(game); // paused: it lost the keyboard in play
    QVERIFY(window);
    const exam::ExamState before = window->state();
    const int loaded = game.flow->windows().loadedCount();

    app::RecordsWindow *records = game.flow->recordsWindow();
    QVERIFY(label(records, QStringLiteral("graduation1Date")));
    QCOMPARE(label(records, QStringLiteral("graduation1Failures"))->text(), QStringLiteral("0"));
    QVERIFY(label(records, QStringLiteral("graduation1New"))); // not seen before
    QVERIFY(label(records, QStringLiteral("level7New")));
    QVERIFY(watchButton(*game.flow));
    // A screen reader hears which graduation it plays, and the viewer as a replay.
    QCOMPARE(watchButton(*game.flow)->accessibleName(),
             QStringLiteral("1位 %1 %2 を見る")
                 .arg(label(records, QStringLiteral("graduation1Date"))->text(),
                      label(records, QStringLiteral("graduation1Time"))->text()));
    QElapsedTimer watching;
    watching.start();
    watchButton(*game.flow)->click();
    QVERIFY(game.flow->viewer() && game.flow->viewer()->examination());
    app::ExamWindow *viewer = game.flow->viewer()->examination();
    QVERIFY(viewer->windowTitle().contains(QStringLiteral("再生 ×1")));
    QCOMPARE(viewer->accessibleName(), QStringLiteral("ポムル 試験の再生"));
    QCOMPARE(game.flow->windows().loadedCount(), loaded); // the viewer is no window of the game
    // Watched at ×16, and no other key: its boxes come and go, the
    // records window and the game get the keyboard back, and it never
    // pauses by itself.
    QSignalSpy pauses(viewer, &app::ExamWindow::pausedChanged);
    for (int faster = 0; faster < 4; ++faster)
        apptest::pressKey(viewer, Qt::Key_Plus);
    QCOMPARE(viewer->replaySpeed(), 16);
    QVERIFY(viewer->windowTitle().contains(QStringLiteral("×16")));
    const std::int64_t boundMs = playUs / 16 / 1000 + 10'000;
    QTRY_VERIFY_WITH_TIMEOUT(game.flow->viewer() && game.flow->viewer()->certificate()
                                 && game.flow->viewer()->certificate()->isVisible(),
                             static_cast<int>(boundMs) + 30'000);
    const qint64 tookMs = watching.elapsed();
    qInfo("watched at x16 in %.1f s (at most %.1f s: a sixteenth of %.1f s, and 10 s)", tookMs / 1e3,
          static_cast<double>(boundMs) / 1e3, static_cast<double>(playUs) / 1e6);
    QCOMPARE(pauses.count(), 0);
    QVERIFY(tookMs <= boundMs);
    app::GraduationWindow *certificate = game.flow->viewer()->certificate();
    apptest::button(certificate, exam::designer::kFinishButton)->click(); // 終了
    QTRY_VERIFY(!game.flow->viewer());
    apptest::processUnloads();

    // The game goes on from where it waited, and has not ended.
    QVERIFY(game.flow->examination() == window);
    QVERIFY(window->isVisible());
    QVERIFY(window->paused());
    QCOMPARE(window->state(), before);
    QCOMPARE(game.flow->windows().loadedCount(), loaded);

    // Seen now: opened again, nothing is new. A broken recording, then a
    // missing one, each says so on its row, and no viewer opens.
    QFile broken(recording);
    QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a recording\n");
    broken.close();
    apptest::pressKey(window, Qt::Key_F3);
    QTRY_VERIFY(records->findChild<QPushButton *>(QStringLiteral("graduation1Recording")));
    QVERIFY(!label(records, QStringLiteral("graduation1New")));
    records->findChild<QPushButton *>(QStringLiteral("graduation1Recording"))->click();
    QVERIFY(!game.flow->viewer());
    QTRY_VERIFY(label(records, QStringLiteral("graduation1Recording")));
    QCOMPARE(label(records, QStringLiteral("graduation1Recording"))->text(), app::RecordsWindow::tr("録画が読めません"));
    QVERIFY(QFile::remove(recording));
    apptest::pressKey(window, Qt::Key_F3);
    QTRY_COMPARE(label(records, QStringLiteral("graduation1Recording"))->text(),
                 app::RecordsWindow::tr("録画がありません"));
    QCOMPARE(window->state(), before);
}

// The viewer closed by its close box in the middle of the replay leaves
// the game as it was; the game's own last window going ends the game, the
// viewer open or not.
void RecordsPlay::theViewerNeverEndsTheGameAndTheGameEndsAsBefore()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    std::unique_ptr<records::CommitQueue> store = storeWithAGraduation(home);
    QVERIFY(store);
    Game game(*store, false);
    QSignalSpy ended(game.flow.get(), &app::AppFlow::ended);
    app::ExamWindow *window = gameWithTheRecordsOpen(game);
    QVERIFY(window);
    const exam::ExamState before = window->state();

    watchButton(*game.flow)->click();
    QVERIFY(game.flow->viewer());
    QPointer<app::ExamWindow> viewer = game.flow->viewer()->examination();
    QVERIFY(!apptest::menuItem(viewer, "help")->isVisible()); // the game's windows are the game's
    QTRY_VERIFY_WITH_TIMEOUT(viewer->state().timers[exam::TimerId::Ball1].enabled, 30000); // level 1 replays
    viewer->windowHandle()->close(); // what the desktop's close box asks
    QTRY_VERIFY(!game.flow->viewer());
    apptest::processUnloads();
    QVERIFY(!viewer);
    QCOMPARE(ended.count(), 0);
    QVERIFY(game.flow->examination() == window && window->isVisible());
    QCOMPARE(window->state(), before);

    watchButton(*game.flow)->click();
    QVERIFY(game.flow->viewer());
    viewer = game.flow->viewer()->examination();
    apptest::pressKey(window, Qt::Key_Q, Qt::ControlModifier); // 終わりにする, which a pause lets through
    apptest::processUnloads();
    QTRY_COMPARE(ended.count(), 1);
    QVERIFY(!game.flow->examination());
    game.flow.reset(); // the program's end: the viewer goes with it
    QVERIFY(!viewer);
}

QTEST_MAIN(RecordsPlay)
#include "tst_records_play.moc"
