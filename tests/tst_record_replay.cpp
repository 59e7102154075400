// A play recorded as the player plays it, on a real X display with the real
// clock and the game's real message boxes, every action a key the player
// presses: level 1 passed with 屈折 and 消去, level 2 paused and resumed,
// failed, retried, and left with 終わりにする. The recording then plays
// back in pomuru-sim and in the real game (pomuru --replay), and both end
// in the state the window ended in. A broken recording is refused with its
// line.

#include "app/windows/message_presenter.h"
#include "exam/null_host.h"
#include "tests/app_test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace {

bool nextTickHits(const exam::ExamState &state, exam::TimerId ball)
{
    exam::NullHost host;
    exam::Examination probe(host, state);
    probe.tick(ball);
    return probe.state().timers[exam::TimerId::Ball1].enabled != state.timers[exam::TimerId::Ball1].enabled; // a failure stops everything
}

// The state line of a dump or of pomuru-sim's last line, without what the
// last event showed and played (the window's dump has neither).
QJsonObject stateOf(const QByteArray &line)
{
    QJsonObject state = QJsonDocument::fromJson(line.trimmed()).object();
    state.remove(QStringLiteral("msgbox"));
    state.remove(QStringLiteral("cues"));
    return state;
}

QByteArray lastLine(const QByteArray &output)
{
    const QList<QByteArray> lines = output.trimmed().split('\n');
    return lines.isEmpty() ? QByteArray() : lines.last();
}

} // namespace

class RecordReplay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aRecordedPlayReplaysToTheSameState();
    void aBrokenRecordingIsRefusedWithItsLine_data();
    void aBrokenRecordingIsRefusedWithItsLine();

private:
    QTemporaryDir dir;
};

void RecordReplay::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display (run through display_session.sh)");
    QVERIFY(dir.isValid());
    apptest::setUpApplication();
}

void RecordReplay::aRecordedPlayReplaysToTheSameState()
{
    const QString recording = dir.filePath(QStringLiteral("play.txt"));
    const QString played = dir.filePath(QStringLiteral("played.json"));
    const QString replayed = dir.filePath(QStringLiteral("replayed.json"));

    app::MessageBoxPresenter messages;
    apptest::CueLog cues;
    // Kept as the flow keeps a --record play with a state dump.
    app::PlayKeeper::Options kept;
    kept.recordTo = recording;
    kept.dumpStateTo = played;
    app::PlayKeeper keeping(std::move(kept));
    app::ExamWindow::Services services{cues.opener(), messages, app::EffectDurations::human()};
    services.keeping = &keeping;
    apptest::Owned<app::ExamWindow> window(std::move(services));
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get(), 60000));
    apptest::ReturnOnBoxes boxes{20};

    // The player: keeps the balls off with 屈折 and erases when the DEL
    // gauge is full at level 1 (retrying it if a ball gets through all the
    // same, as a busy machine may make it late); at level 2 pauses a moment,
    // then lets a ball through, retries and quits a little later.
    enum class Stage { Start, LevelOne, LevelTwo, Failed, Retried, Done } stage = Stage::Start;
    int deflects = 0, erases = 0, pauses = 0, retries = 0;
    QElapsedTimer sinceRetry;
    QElapsedTimer pausedFor; // the game paused itself, losing the keyboard on a busy desktop
    const auto play = [&] {
        if (window.window.isNull() || !window->isVisible() || window->busy())
            return;
        if (window->paused()) {
            if (!pausedFor.isValid())
                pausedFor.start();
            else if (pausedFor.elapsed() > 1000)
                apptest::pressKey(window.get(), Qt::Key_P), pausedFor.invalidate(); // goes on, as the player would
            return;
        }
        pausedFor.invalidate();
        const exam::ExamState &s = window->state();
        switch (stage) {
        case Stage::Start:
            if (s.level == 0) {
                apptest::pressKey(window.get(), Qt::Key_N, Qt::ControlModifier); // はじめから
            } else if (s.confirm.enabled) {
                apptest::pressKey(window.get(), Qt::Key_Return); // 確認
                stage = Stage::LevelOne;
            }
            return;
        case Stage::LevelOne:
            if (s.startOver.enabled && !s.timers[exam::TimerId::Ball1].enabled) {
                apptest::pressKey(window.get(), Qt::Key_R, Qt::ControlModifier); // つづきから
                apptest::pressKey(window.get(), Qt::Key_Return);                  // 確認
                ++retries;
            } else if (s.delGauge.width > 2500) {
                apptest::pressKey(window.get(), Qt::Key_E);
                ++erases;
                stage = Stage::LevelTwo;
            } else if (s.pkGauge.width >= 2500
                       && (nextTickHits(s, exam::TimerId::Ball1) || nextTickHits(s, exam::TimerId::Ball2))) {
                apptest::pressKey(window.get(), Qt::Key_D);
                ++deflects;
            }
            return;
        case Stage::LevelTwo:
            if (s.confirm.enabled && !s.timers[exam::TimerId::Ball1].enabled) {
                apptest::pressKey(window.get(), Qt::Key_Return); // 確認 for level 2
            } else if (s.timers[exam::TimerId::Ball1].enabled && pauses == 0) {
                apptest::pressKey(window.get(), Qt::Key_P);
                ++pauses;
                QTimer::singleShot(300, window.get(), [&] { apptest::pressKey(window.get(), Qt::Key_P); });
            } else if (s.startOver.enabled) {
                stage = Stage::Failed; // a ball got through
            }
            return;
        case Stage::Failed:
            apptest::pressKey(window.get(), Qt::Key_R, Qt::ControlModifier); // つづきから
            apptest::pressKey(window.get(), Qt::Key_Return);                  // 確認
            ++retries;
            sinceRetry.start();
            stage = Stage::Retried;
            return;
        case Stage::Retried:
            if (sinceRetry.elapsed() > 1500) {
                apptest::pressKey(window.get(), Qt::Key_Q, Qt::ControlModifier); // 終わりにする
                stage = Stage::Done;
            }
            return;
        case Stage::Done:
            return;
        }
    };
    QTimer player;
    connect(&player, &QTimer::timeout, this, play);
    player.start(4);
    const auto over = [&window] { return window.window.isNull() || !window->isVisible(); };
    QElapsedTimer playing;
    playing.start();
    while (!over() && playing.elapsed() < 180000)
        QTest::qWait(20);
    player.stop();
    qInfo("deflects %d, erases %d, pauses %d, retries %d; stage %d", deflects, erases, pauses, retries,
          static_cast<int>(stage));
    QVERIFY2(over(), "the play did not end");
    QCOMPARE(stage, Stage::Done);
    QVERIFY(deflects > 0);
    QCOMPARE(erases, 1);
    QCOMPARE(pauses, 1);
    QVERIFY(retries >= 1);

    QFile playedFile(played);
    QVERIFY(playedFile.open(QIODevice::ReadOnly));
    const QJsonObject end = stateOf(playedFile.readAll());
    QCOMPARE(end.value(QStringLiteral("reberu")).toInt(), 2);
    QFile recordingFile(recording);
    QVERIFY(recordingFile.open(QIODevice::ReadOnly));
    const QByteArray recorded = recordingFile.readAll();
    QVERIFY(recorded.startsWith("# pomuru recording 2\n"));
    QVERIFY(recorded.contains("click Command2"));
    QVERIFY(recorded.contains("# paused +"));
    QVERIFY(recorded.contains("click tuduki"));
    QVERIFY(recorded.contains("click owari"));

    // The simulator ends where the window ended.
    QProcess sim;
    sim.start(QStringLiteral(POMURU_SIM), {recording});
    QVERIFY(sim.waitForFinished(60000));
    QCOMPARE(sim.exitCode(), 0);
    QCOMPARE(stateOf(lastLine(sim.readAllStandardOutput())), end);

    // So does the game playing the recording back at its times.
    QProcess game;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("POMURU_DUMP_STATE"), replayed);
    // Nobody watches this replay, and a busy desktop may take the keyboard
    // from its window: with the pause when left on, a replay still holds
    // only when the player asks.
    const QString config = dir.filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(config + QStringLiteral("/pomuru")));
    QFile settings(config + QStringLiteral("/pomuru/pomuru.conf"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[play]\npause_when_left=true\n");
    settings.close();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    game.setProcessEnvironment(environment);
    game.setProcessChannelMode(QProcess::ForwardedChannels);
    game.start(QStringLiteral(POMURU_BIN), {QStringLiteral("--replay"), recording});
    QVERIFY(game.waitForFinished(120000));
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 0);
    QFile replayedFile(replayed);
    QVERIFY(replayedFile.open(QIODevice::ReadOnly));
    QCOMPARE(stateOf(replayedFile.readAll()), end);
    replayedFile.close();

    // At x16 too: every entry in its turn, the same end, sooner.
    QVERIFY(QFile::remove(replayed));
    QElapsedTimer fast;
    fast.start();
    game.start(QStringLiteral(POMURU_BIN),
               {QStringLiteral("--replay"), recording, QStringLiteral("--speed"), QStringLiteral("16")});
    QVERIFY(game.waitForFinished(120000));
    qInfo("replayed at x16 in %.1f s", fast.elapsed() / 1e3);
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 0);
    QVERIFY(replayedFile.open(QIODevice::ReadOnly));
    QCOMPARE(stateOf(replayedFile.readAll()), end);
}

void RecordReplay::aBrokenRecordingIsRefusedWithItsLine_data()
{
    QTest::addColumn<QString>("language"); // the desktop's
    QTest::addColumn<QByteArray>("says");   // the line it names, in that language
    QTest::newRow("English") << "en" << QByteArray(": line 5: ");
    QTest::newRow("Japanese") << "ja" << QByteArray("：5 行目：");
}

void RecordReplay::aBrokenRecordingIsRefusedWithItsLine()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, says);
    const QString broken = dir.filePath(QStringLiteral("broken.txt"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("# pomuru recording 1\nclick hajime    # at 1000 us\nclick Command3  # at 2000 us\n"
               "# answered at 3000 us\ntick Timer9     # at 4000 us\n");
    file.close();
    QProcess game;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANGUAGE"), language);
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    game.setProcessEnvironment(environment);
    game.start(QStringLiteral(POMURU_BIN), {QStringLiteral("--replay"), broken});
    QVERIFY(game.waitForFinished(60000));
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 2);
    const QByteArray said = game.readAllStandardError();
    QVERIFY2(said.startsWith("pomuru: ") && said.contains(broken.toUtf8() + says) && said.contains("Timer9"),
             said.constData());
}

QTEST_MAIN(RecordReplay)
#include "tst_record_replay.moc"
