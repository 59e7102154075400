// The real game on a real X display (its own Xvfb with openbox, started by
// display_session.sh), driven the way a player drives it, ends with status 0
// in each of its ways out, and its process ends at once with its windows:
// Ctrl+Q to the process's end, the median of ten, is printed and held to
// 200 ms. Run by sound_program_end_test.sh, the same with a sound server and
// a cue player talking to it.

#include "tests/x11_player.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <vector>

using apptest::X11Player;

class ProgramEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void endsWithStatusZero_data();
    void endsWithStatusZero();
    void aSignalEndsItAsTheCloseBox_data();
    void aSignalEndsItAsTheCloseBox();
    void processEndsWithItsWindows();

private:
    void startGame(QProcess &game, const QProcessEnvironment &environment);
    QPoint closeBox(const QString &window);

    apptest::GamePlaces places;
};

void ProgramEnd::initTestCase()
{
    if (const QString missing = X11Player::missing(); !missing.isEmpty())
        QSKIP(qPrintable(QStringLiteral("needs ") + missing));
    apptest::setUpApplication();
    places = apptest::GamePlaces::measure();
    X11Player::settleKeyboard(); // the first case ends the game with Alt+F4
}

namespace {

QProcessEnvironment gameEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

// The game's cue players: its children of that name.
QList<qint64> cuePlayersOf(qint64 game)
{
    QList<qint64> players;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // "pid (comm) state ppid ..."
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> after = line.mid(close + 2).split(' ');
        if (line.contains("(pomuru-cues)") && after.size() > 1 && after[1].toLongLong() == game)
            players << pid.toLongLong();
    }
    return players;
}

// Whether the process runs still: there, and no zombie waiting to be reaped.
bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) != "Z";
}

} // namespace

// The window manager's close button, at the right end of the title bar
// above the window: as wide as the bar is high, give or take its padding.
QPoint ProgramEnd::closeBox(const QString &window)
{
    const auto frame = X11Player::frameExtents(window);
    const auto area = X11Player::geometry(window);
    if (!frame || !area)
        return {};
    const int right = (*frame)[1];
    const int top = (*frame)[2];
    return QPoint(area->width() + right - top / 2, -top / 2);
}

void ProgramEnd::startGame(QProcess &game, const QProcessEnvironment &environment)
{
    game.setProcessEnvironment(environment);
    game.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    game.start(apptest::gameProgram(), {});
    QVERIFY(game.waitForStarted());

    // After the splash and its pause, the briefing; its button opens the examination.
    const QString briefing = X11Player::waitForWindow(apptest::captionPattern(exam::designer::kBriefingCaption));
    QVERIFY(!briefing.isEmpty());
    const auto area = X11Player::geometry(briefing);
    QVERIFY(area);
    QCOMPARE(area->size(), places.briefingSize); // so the places measured hold here
    QVERIFY(X11Player::skipsTaskbar(briefing));
    X11Player::click(briefing, places.examinationButton);
}

void ProgramEnd::endsWithStatusZero_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("close box") << "close";
    QTest::newRow("close box while a message box is open") << "close in box";
    QTest::newRow("close box during the banner's fall") << "close in fall";
    QTest::newRow("close box during the erase flash") << "close in flash";
    QTest::newRow("終わりにする") << "owari";
    QTest::newRow("終了 after the last level") << "graduate";
}

void ProgramEnd::endsWithStatusZero()
{
    QFETCH(QString, way);
    QProcessEnvironment environment = gameEnvironment();
    if (way == QLatin1String("close in flash")) {
        // Level 2 waiting for 確認 with a full DEL gauge: 消去 passes it.
        environment.insert(QStringLiteral("POMURU_DEBUG_LEVEL"), QStringLiteral("2"));
        environment.insert(QStringLiteral("POMURU_DEBUG_DEL"), QStringLiteral("2512"));
    }
    if (way == QLatin1String("graduate")) {
        // Start waiting for level 7 with a full DEL gauge (debugging aid).
        environment.insert(QStringLiteral("POMURU_DEBUG_LEVEL"), QStringLiteral("7"));
        environment.insert(QStringLiteral("POMURU_DEBUG_DEL"), QStringLiteral("2512"));
    }
    QProcess game;
    startGame(game, environment);
    if (QTest::currentTestFailed())
        return;
    const QString examination = X11Player::waitForWindow(QStringLiteral("^ポムル$"));
    QVERIFY(!examination.isEmpty());
    X11Player::xdotool({"windowactivate", "--sync", examination});
    const auto area = X11Player::geometry(examination);
    QVERIFY(area);
    QCOMPARE(area->size(), places.examinationSize);
    QVERIFY(!X11Player::skipsTaskbar(examination)); // found again once minimised

    // Places inside the window, the menu bar included: はじめから and
    // 終わりにする; and openbox's close button in the title bar above it.
    if (way == QLatin1String("close")) {
        X11Player::xdotool({"key", "--clearmodifiers", "alt+F4"});
    } else if (way == QLatin1String("close in box")) {
        X11Player::click(examination, places.startOver);
        // 確認 is the ninth tab stop from the playfield.
        X11Player::xdotool({"key", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "space"});
        QVERIFY(!X11Player::waitForWindow(QStringLiteral("^ポムル$"), 2).isEmpty()); // the window and its box
        QCOMPARE(game.state(), QProcess::Running);
        const QPoint close = closeBox(examination);
        QVERIFY(close.y() < 0);
        X11Player::click(examination, close);
    } else if (way == QLatin1String("close in fall") || way == QLatin1String("close in flash")) {
        // The effect runs for over a second; the close box in the middle of
        // it ends the game at once, not when the effect would have ended.
        if (way == QLatin1String("close in fall")) {
            X11Player::click(examination, places.startOver);
            X11Player::xdotool({"key", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "space"}); // 確認
            QVERIFY(!X11Player::waitForWindow(QStringLiteral("^ポムル$"), 2).isEmpty());
            X11Player::xdotool({"key", "Return"}); // the box: level 1 starts
            // Untouched, ball 1 reaches the examinee 4.45 s into level 1;
            // the banner then falls for 1.2 s.
            QTest::qWait(4450 + 500);
        } else {
            X11Player::xdotool({"key", "e"}); // 消去: 0.4 s pause, then the flash
            QTest::qWait(600);
        }
        QCOMPARE(game.state(), QProcess::Running);
        QElapsedTimer sinceClose;
        sinceClose.start();
        X11Player::xdotool({"key", "--clearmodifiers", "alt+F4"});
        // It may have ended while xdotool ran: waitForFinished() says false then.
        QVERIFY2(game.state() == QProcess::NotRunning || game.waitForFinished(apptest::kX11WaitMs),
                 "the game did not end");
        QVERIFY2(sinceClose.elapsed() < 1000, qPrintable(QStringLiteral("ended %1 ms after the close box").arg(sinceClose.elapsed())));
    } else if (way == QLatin1String("owari")) {
        X11Player::click(examination, places.quit);
    } else {
        X11Player::xdotool({"key", "Tab", "Tab", "Tab", "space"}); // 消去
        QVERIFY(!X11Player::waitForWindow(QStringLiteral("^ポムル$"), 2).isEmpty()); // the flash, then the box
        X11Player::xdotool({"key", "Return"});
        const QString graduation = X11Player::waitForWindow(apptest::captionPattern(exam::designer::kGraduationCaption));
        QVERIFY(!graduation.isEmpty());
        QCOMPARE(game.state(), QProcess::Running);
        X11Player::xdotool({"key", "Return"}); // 終了 has the focus
    }

    QVERIFY2(game.state() == QProcess::NotRunning || game.waitForFinished(apptest::kX11WaitMs),
             "the game did not end");
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 0);
}

void ProgramEnd::aSignalEndsItAsTheCloseBox_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

// A logout in the middle of level 1: status 0, the attempt kept with its
// time and its recording's end, and no cue player left behind.
void ProgramEnd::aSignalEndsItAsTheCloseBox()
{
    QFETCH(int, signal);
    QTemporaryDir home;
    QProcessEnvironment environment = gameEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    QProcess game;
    startGame(game, environment);
    if (QTest::currentTestFailed())
        return;
    const QString examination = X11Player::waitForWindow(QStringLiteral("^ポムル$"));
    QVERIFY(!examination.isEmpty());
    X11Player::xdotool({"windowactivate", "--sync", examination});
    X11Player::click(examination, places.startOver);
    X11Player::xdotool({"key", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "space"}); // 確認
    QVERIFY(!X11Player::waitForWindow(QStringLiteral("^ポムル$"), 2).isEmpty());
    X11Player::xdotool({"key", "Return"}); // the box: level 1 starts
    // In play for over a second: the recording has two lines of ticks (a
    // line holds at most a second of them).
    const QString recordings = home.filePath(QStringLiteral("data/pomuru/recordings"));
    QByteArray recorded;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QStringList files = QDir(recordings).entryList({QStringLiteral("play-*.txt")}, QDir::Files);
            if (files.size() != 1)
                return false;
            QFile file(QDir(recordings).filePath(files.first()));
            return file.open(QIODevice::ReadOnly) && (recorded = file.readAll()).count("\nticks ") >= 2;
        }(),
        apptest::kX11WaitMs);
    const QList<qint64> players = cuePlayersOf(game.processId());
    std::printf("cue players before the signal: %lld\n", static_cast<long long>(players.size()));
    // With a sound server (sound_program_end_test.sh starts one) the game
    // plays through its cue player, which must not outlive it.
    if (!qEnvironmentVariableIsEmpty("POMURU_TEST_SOUND_SERVER"))
        QVERIFY2(!players.isEmpty(), "no cue player, with a sound server running");

    QVERIFY(::kill(static_cast<pid_t>(game.processId()), signal) == 0);
    QVERIFY2(game.waitForFinished(apptest::kX11WaitMs), "the game did not end");
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 0);
    // Ended with the game, not left to notice later that it is gone: each
    // is gone (or only waits to be reaped) within a moment of its end.
    for (const qint64 player : players)
        QTRY_VERIFY2_WITH_TIMEOUT(!running(player), qPrintable(QStringLiteral("cue player %1 is left").arg(player)), 1000);

    // The attempt is in the records with its time; its recording has its end.
    const QStringList files = QDir(recordings).entryList({QStringLiteral("play-*.txt")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    QFile file(QDir(recordings).filePath(files.first()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    QVERIFY2(lines.last().startsWith("# ended +"), lines.last().constData());
    QProcess listing;
    QProcessEnvironment inEnglish = environment;
    inEnglish.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en")); // the table is read in English
    listing.setProcessEnvironment(inEnglish);
    listing.start(apptest::gameProgram(), {QStringLiteral("--records")});
    QVERIFY(listing.waitForFinished(30000));
    const QString table = QString::fromUtf8(listing.readAllStandardOutput());
    QVERIFY2(table.contains(QRegularExpression(QStringLiteral("\n1 +- +0/1 +0\n"))), qPrintable(table));
    QVERIFY2(table.contains(QLatin1String("Time played: ")) && !table.contains(QLatin1String("Time played: 0:00:00")),
             qPrintable(table));
}

namespace {

// Whether the game has its cue player running, a child of its own.
bool cuePlayerRuns(qint64 game)
{
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(game));
    if (!children.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &child : children.readAll().split(' ')) {
        QFile name(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(child.trimmed())));
        if (!child.trimmed().isEmpty() && name.open(QIODevice::ReadOnly) && name.readAll().startsWith("pomuru-cues"))
            return true;
    }
    return false;
}

} // namespace

void ProgramEnd::processEndsWithItsWindows()
{
    // sound_program_end_test.sh starts a sound server and says so.
    const bool withSound = qEnvironmentVariableIsSet("POMURU_TEST_SOUND_SERVER");
    constexpr int kRuns = 10;
    constexpr qint64 kBoundMs = 200;
    std::vector<qint64> ends;
    for (int run = 0; run < kRuns; ++run) {
        QProcess game;
        startGame(game, gameEnvironment());
        if (QTest::currentTestFailed())
            return;
        const QString examination = X11Player::waitForWindow(QStringLiteral("^ポムル$"));
        QVERIFY(!examination.isEmpty());
        X11Player::xdotool({"windowactivate", "--sync", examination});
        if (withSound)
            QTRY_VERIFY_WITH_TIMEOUT(cuePlayerRuns(game.processId()), apptest::kX11WaitMs);
        // The key is sent while the game is watched: it ends while xdotool may still run.
        QProcess key;
        QElapsedTimer sinceKey;
        sinceKey.start();
        key.start(QStringLiteral("xdotool"), {"key", "--clearmodifiers", "ctrl+q"});
        QVERIFY2(game.waitForFinished(apptest::kX11WaitMs), "the game did not end");
        ends.push_back(sinceKey.elapsed());
        QVERIFY(key.waitForFinished(apptest::kX11WaitMs));
        QCOMPARE(game.exitStatus(), QProcess::NormalExit);
        QCOMPARE(game.exitCode(), 0);
    }
    std::vector<qint64> sorted = ends;
    std::sort(sorted.begin(), sorted.end());
    const qint64 median = (sorted[kRuns / 2 - 1] + sorted[kRuns / 2]) / 2;
    QStringList each;
    for (const qint64 end : ends)
        each << QString::number(end);
    qInfo("Ctrl+Q to the process's end, %s a sound server: median %lld ms of %d (%s ms)",
          withSound ? "with" : "without", static_cast<long long>(median), kRuns, qPrintable(each.join(u' ')));
    QVERIFY2(median <= kBoundMs, qPrintable(QStringLiteral("median %1 ms").arg(median)));
}

QTEST_MAIN(ProgramEnd)
#include "tst_program_end.moc"
