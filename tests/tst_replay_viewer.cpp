// The records' viewer on an X display with a window manager, beside a game
// in progress that waits, paused: a patient player's level (two boxes left
// open, every act late) watched at ×1 lasts its play and a second a wait,
// never pausing by itself; its keys (P, Space and a click pause and go on,
// + and − or → and ← change the speed in its title, N skips to the next
// level, Escape closes it) and its place beside the game.

#include "app/app_flow.h"
#include "app/play_keeper.h"
#include "app/players_records.h"
#include "app/replay_file.h"
#include "app/widgets/picture_box.h"
#include "app/windows/records_window.h"
#include "exam/designer_names.h"
#include "tests/app_test_support.h"
#include "tests/flow_test_support.h"
#include "tests/scripted_graduation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>

namespace {

constexpr std::int64_t kWaitUs = 12'000'000; // each wait of the patient player

// A play of `store` by the scripted player, kept with its recording; its
// path, or empty.
QString recordedPlay(records::CommitQueue &store, apptest::Patience patience, int quitAtLevel)
{
    apptest::ScriptedGraduation player(patience);
    {
        app::PlayKeeper::Options kept;
        kept.records = &store;
        kept.commit = app::commitBehindTheWindow(store);
        app::PlayKeeper keeping(std::move(kept));
        player.play(&keeping, 2'000'000, quitAtLevel);
        if (!QTest::qWaitFor([&] { return keeping.settled(); }, 10000))
            return {};
    }
    if (!store.drain(std::chrono::seconds(10)) || store.book().lastPlay.empty())
        return {};
    return QString::fromStdString(store.recordingPath(store.book().lastPlay).string());
}

struct Game {
    std::unique_ptr<app::AppFlow> flow;

    explicit Game(records::CommitQueue &store)
    {
        app::AppFlow::Setup setup;
        setup.records = &store;
        setup.playCounts = false;
        flow = std::make_unique<app::AppFlow>(std::move(setup));
    }

    // Level 1 in play, then the records window opened with F3 (which pauses it).
    app::ExamWindow *withTheRecordsOpen()
    {
        app::ExamWindow *window = apptest::toExamination(*flow);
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
        const auto open = [this, window] {
            return flow->recordsWindow() && flow->recordsWindow()->isVisible() && window->paused();
        };
        return QTest::qWaitFor(open, 10000) ? window : nullptr;
    }

    // Watch, as the records window's button asks it.
    app::ExamWindow *watch(const QString &recording)
    {
        emit flow->recordsWindow()->watchAsked(recording);
        return flow->viewer() ? flow->viewer()->examination() : nullptr;
    }
};

} // namespace

class ReplayViewerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aLevelAtOneSpeedTakesItsPlayAndASecondAWait();
    void itsKeysPauseChangeTheSpeedSkipAndClose();

private:
    QTemporaryDir data;
};

void ReplayViewerTest::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display (run through display_session.sh)");
    QVERIFY(data.isValid());
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    apptest::setUpApplication();
}

void ReplayViewerTest::aLevelAtOneSpeedTakesItsPlayAndASecondAWait()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    records::CommitQueue store(records::RecordsStore::open(home.filePath(QStringLiteral("pomuru")).toStdString()));
    // Late for はじめから and 確認, both boxes left open, late for 終わりにする:
    // five waits of 12 s (the first a second longer, from the window's load).
    const QString recording = recordedPlay(store, apptest::Patience{kWaitUs, kWaitUs, true}, 2);
    QVERIFY(!recording.isEmpty());
    QString unread;
    const std::optional<std::vector<record::RecordedEntry>> entries = app::readReplay(recording, unread);
    QVERIFY2(entries && !entries->empty(), qPrintable(unread));
    const int answers = static_cast<int>(std::count_if(entries->begin(), entries->end(), [](const auto &e) {
        return e.kind == record::EntryKind::Answer;
    }));
    QCOMPARE(answers, 2);
    constexpr int kWaits = 5;
    const std::int64_t lengthUs = entries->back().timeUs;
    const std::int64_t playUs = lengthUs - kWaits * kWaitUs - 1'000'000;

    Game game(store);
    app::ExamWindow *window = game.withTheRecordsOpen();
    QVERIFY(window);
    const exam::ExamState before = window->state();
    QElapsedTimer watching;
    watching.start();
    QPointer<app::ExamWindow> viewer = game.watch(recording);
    QVERIFY(viewer);
    QSignalSpy pauses(viewer.data(), &app::ExamWindow::pausedChanged);
    QVERIFY(QTest::qWaitForWindowExposed(viewer.data()));

    // Beside the game, both on the screen: on this 1024×768 screen the two
    // cannot both be whole, so the viewer takes a corner and covers little.
    const QRect area = viewer->screen()->availableGeometry();
    QTRY_VERIFY(area.contains(viewer->frameGeometry()));
    const QRect common = viewer->frameGeometry().intersected(window->frameGeometry());
    qInfo("the game at %d,%d %dx%d, the viewer at %d,%d %dx%d", window->frameGeometry().x(),
          window->frameGeometry().y(), window->frameGeometry().width(), window->frameGeometry().height(),
          viewer->frameGeometry().x(), viewer->frameGeometry().y(), viewer->frameGeometry().width(),
          viewer->frameGeometry().height());
    QVERIFY(common.width() * common.height() * 8 < window->frameGeometry().width() * window->frameGeometry().height());
    QVERIFY(viewer->statusBar()->isVisible());

    // Other windows of the game take the keyboard: it plays on.
    QTRY_VERIFY_WITH_TIMEOUT(viewer && viewer->state().timers[exam::TimerId::Ball1].enabled, 10000);
    game.flow->recordsWindow()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game.flow->recordsWindow()));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QVERIFY(window->paused());

    QTRY_VERIFY_WITH_TIMEOUT(!viewer, static_cast<int>(lengthUs / 1000)); // 終わりにする, as recorded
    const qint64 tookMs = watching.elapsed();
    const std::int64_t boundMs = (playUs + kWaits * 1'000'000) / 1000 + 1500;
    qInfo("a level of %.1f s in play and %d waits (%.1f s recorded) watched at x1 in %.1f s (at most %.1f s)",
          static_cast<double>(playUs) / 1e6, kWaits, static_cast<double>(lengthUs) / 1e6, tookMs / 1e3,
          static_cast<double>(boundMs) / 1e3);
    QCOMPARE(pauses.count(), 0);
    QVERIFY(tookMs <= boundMs);
    QVERIFY(tookMs >= playUs / 1000); // the play itself was not hurried
    apptest::processUnloads();
    QVERIFY(game.flow->examination() == window && window->paused());
    QCOMPARE(window->state(), before);
}

void ReplayViewerTest::itsKeysPauseChangeTheSpeedSkipAndClose()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    records::CommitQueue store(records::RecordsStore::open(home.filePath(QStringLiteral("pomuru")).toStdString()));
    const QString recording = recordedPlay(store, apptest::Patience{}, 0); // a graduation, nothing left waiting
    QVERIFY(!recording.isEmpty());
    Game game(store);
    app::ExamWindow *window = game.withTheRecordsOpen();
    QVERIFY(window);
    const exam::ExamState before = window->state();
    QPointer<app::ExamWindow> viewer = game.watch(recording);
    QVERIFY(viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer.data()));
    QTRY_VERIFY_WITH_TIMEOUT(viewer->state().timers[exam::TimerId::Ball1].enabled, 10000);
    QCOMPARE(viewer->state().level, 1);

    // Its keys are on its status line.
    const QString line = viewer->statusBar()->findChild<QLabel *>(QStringLiteral("replayKeys"))->text();
    for (const char *key : {"P", "Space", "+", "N", "Esc"})
        QVERIFY2(line.contains(QLatin1String(key)), qPrintable(line));

    // P, Space and a click on the playfield pause and go on; so says the title.
    QWidget *playfield = viewer->findChild<app::PictureBox *>(app::designerObjectName(exam::designer::kPlayfield))->inside();
    const auto pausedBy = [&](auto press) {
        press();
        if (!viewer->paused() || !viewer->windowTitle().contains(QStringLiteral("一時停止中")))
            return false;
        const exam::ExamState held = viewer->state();
        QTest::qWait(200);
        if (viewer->state() != held)
            return false; // nothing comes while paused
        press();
        return !viewer->paused() && !viewer->windowTitle().contains(QStringLiteral("一時停止中"));
    };
    QVERIFY(pausedBy([&] { apptest::pressKey(viewer, Qt::Key_P); }));
    QVERIFY(pausedBy([&] { apptest::pressKey(viewer, Qt::Key_Space); }));
    QVERIFY(pausedBy([&] { QTest::mouseClick(playfield, Qt::LeftButton); }));

    // The speeds, in the title.
    QVERIFY(viewer->windowTitle().contains(QStringLiteral("×1")));
    apptest::pressKey(viewer, Qt::Key_Minus); // the slowest already
    QCOMPARE(viewer->replaySpeed(), 1);
    apptest::pressKey(viewer, Qt::Key_Right);
    apptest::pressKey(viewer, Qt::Key_Plus);
    QCOMPARE(viewer->replaySpeed(), 4);
    QVERIFY(viewer->windowTitle().contains(QStringLiteral("×4")));
    apptest::pressKey(viewer, Qt::Key_Left);
    QCOMPARE(viewer->replaySpeed(), 2);
    QVERIFY(viewer->windowTitle().contains(QStringLiteral("×2")));

    // N: on at once to level 2 armed; its ball moves, at the pace again.
    apptest::pressKey(viewer, Qt::Key_N);
    QTRY_VERIFY_WITH_TIMEOUT(viewer->state().level == 2 && viewer->state().timers[exam::TimerId::Ball1].enabled,
                             10000);
    const int x = viewer->state().ball1.left;
    QTRY_VERIFY(viewer->state().ball1.left != x);
    QCOMPARE(viewer->replaySpeed(), 2);

    // Escape closes it; the game waits as it was.
    apptest::pressKey(viewer, Qt::Key_Escape);
    QTRY_VERIFY(!game.flow->viewer());
    apptest::processUnloads();
    QVERIFY(!viewer);
    QVERIFY(game.flow->examination() == window && window->paused());
    QCOMPARE(window->state(), before);
}

QTEST_MAIN(ReplayViewerTest)
#include "tst_replay_viewer.moc"
