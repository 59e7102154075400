// The real game on a real X display (its own Xvfb with openbox), driven the
// way a player drives it, ends with status 0 in each of its ways out.

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

constexpr int kWaitMs = 15000;

struct Tools {
    QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    bool found() const { return !xvfb.isEmpty() && !openbox.isEmpty() && !xdotool.isEmpty(); }
};

} // namespace

class ProgramEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void endsWithStatusZero_data();
    void endsWithStatusZero();

private:
    QProcessEnvironment displayEnvironment() const;
    QString xdotool(const QStringList &arguments);
    QString waitForWindow(const QString &title, int count = 1);
    void startGame(QProcess &game, const QProcessEnvironment &environment);

    Tools tools;
    QProcess xvfb;
    QProcess openbox;
    QString display;
};

void ProgramEnd::initTestCase()
{
    if (!tools.found())
        QSKIP("needs Xvfb, openbox and xdotool");
    // A free display number, chosen by the server itself.
    xvfb.start(tools.xvfb, {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    QVERIFY(xvfb.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(xvfb.canReadLine(), kWaitMs);
    display = QLatin1Char(':') + QString::fromLatin1(xvfb.readLine()).trimmed();

    openbox.setProcessEnvironment(displayEnvironment());
    openbox.start(tools.openbox, {});
    QVERIFY(openbox.waitForStarted());
    // The window manager is up once it answers for the desktops.
    QTRY_VERIFY_WITH_TIMEOUT(xdotool({"get_num_desktops"}).toInt() > 0, kWaitMs);
}

void ProgramEnd::cleanupTestCase()
{
    for (QProcess *server : {&openbox, &xvfb}) {
        if (server->state() == QProcess::NotRunning)
            continue;
        server->terminate();
        if (!server->waitForFinished(5000))
            server->kill();
        server->waitForFinished();
    }
}

QProcessEnvironment ProgramEnd::displayEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

QString ProgramEnd::xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.setProcessEnvironment(displayEnvironment());
    tool.start(tools.xdotool, arguments);
    if (!tool.waitForFinished(kWaitMs)) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// The id of the last of `count` visible windows of that title, once there
// are that many. A search may fail outright when a window goes while it
// looks: try again.
QString ProgramEnd::waitForWindow(const QString &title, int count)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kWaitMs) {
        const QStringList ids = xdotool({"search", "--onlyvisible", "--name", title})
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (ids.size() >= count)
            return ids.last();
        QTest::qWait(100);
    }
    return {};
}

void ProgramEnd::startGame(QProcess &game, const QProcessEnvironment &environment)
{
    game.setProcessEnvironment(environment);
    game.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    game.start(QStringLiteral(POMURU_BIN), {});
    QVERIFY(game.waitForStarted());

    // After the splash and its pause, the briefing; its button opens the examination.
    const QString briefing = waitForWindow(QStringLiteral("^Form2$"));
    QVERIFY(!briefing.isEmpty());
    xdotool({"mousemove", "--window", briefing, "224", "364", "click", "1"});
}

void ProgramEnd::endsWithStatusZero_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("close box") << "close";
    QTest::newRow("close box while a message box is open") << "close in box";
    QTest::newRow("終わりにする") << "owari";
    QTest::newRow("終了 after the last level") << "graduate";
}

void ProgramEnd::endsWithStatusZero()
{
    QFETCH(QString, way);
    QProcessEnvironment environment = displayEnvironment();
    if (way == QLatin1String("graduate")) {
        // Start waiting for level 7 with a full DEL gauge (debugging aid).
        environment.insert(QStringLiteral("POMURU_DEBUG_LEVEL"), QStringLiteral("7"));
        environment.insert(QStringLiteral("POMURU_DEBUG_DEL"), QStringLiteral("2512"));
    }
    QProcess game;
    startGame(game, environment);
    if (QTest::currentTestFailed())
        return;
    const QString examination = waitForWindow(QStringLiteral("^ポムル$"));
    QVERIFY(!examination.isEmpty());
    xdotool({"windowactivate", "--sync", examination});

    // Window-relative places, the menu bar included: はじめから, 終わりにする,
    // and openbox's close button in the title bar above the window.
    if (way == QLatin1String("close")) {
        xdotool({"key", "--clearmodifiers", "alt+F4"});
    } else if (way == QLatin1String("close in box")) {
        xdotool({"mousemove", "--window", examination, "37", "9", "click", "1"});
        // 確認 is the ninth tab stop from the playfield.
        xdotool({"key", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "space"});
        QVERIFY(!waitForWindow(QStringLiteral("^ポムル$"), 2).isEmpty()); // the window and its box
        QCOMPARE(game.state(), QProcess::Running);
        xdotool({"mousemove", "--window", examination, "492", "-11", "click", "1"});
    } else if (way == QLatin1String("owari")) {
        xdotool({"mousemove", "--window", examination, "180", "9", "click", "1"});
    } else {
        xdotool({"key", "Tab", "Tab", "Tab", "space"}); // 消去
        QVERIFY(!waitForWindow(QStringLiteral("^ポムル$"), 2).isEmpty()); // the flash, then the box
        xdotool({"key", "Return"});
        const QString graduation = waitForWindow(QStringLiteral("^Form2$"));
        QVERIFY(!graduation.isEmpty());
        QCOMPARE(game.state(), QProcess::Running);
        xdotool({"key", "Return"}); // 終了 has the focus
    }

    QVERIFY2(game.waitForFinished(kWaitMs), "the game did not end");
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 0);
}

QTEST_GUILESS_MAIN(ProgramEnd)
#include "tst_program_end.moc"
