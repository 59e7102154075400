// The real game's command line, run without any display: --help, --version
// and --records answer on standard output; a mistake, a recording that cannot
// be read, a records file that cannot be read and the lack of a display are each refused with status 2 and a
// line of the game's own, never with Qt's abort; a display named that cannot
// be opened with one line naming it and status 1; all of it in Japanese where
// the desktop's language is; and Qt's own options still reach Qt, so the game
// given them starts.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int exitCode = -1;
    QString out;
    QStringList errLines;
};

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void answers_data();
    void answers();
    void recordsAreOnlyRead();
    void unreadableRecordsCostNoPlay_data();
    void unreadableRecordsCostNoPlay();

private:
    Run runGame(const QStringList &arguments, const QStringList &environment);

    QTemporaryDir config;  // the game's settings, away from the player's
    QTemporaryDir runtime; // a session runtime directory with no compositor
    QTemporaryDir data;    // the game's records, away from the player's
};

void CommandLineTest::initTestCase()
{
    QVERIFY(config.isValid());
    QVERIFY(runtime.isValid());
    QVERIFY(data.isValid());
    // Records of three players: none yet, a damaged file, a directory in the file's place.
    QVERIFY(QDir().mkpath(data.filePath(QStringLiteral("damaged/pomuru"))));
    QFile damaged(data.filePath(QStringLiteral("damaged/pomuru/records")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("pomuru records 1\nchanges one seen 0\n");
    damaged.close();
    QVERIFY(QDir().mkpath(data.filePath(QStringLiteral("directory/pomuru/records"))));
    QFile recording(config.filePath(QStringLiteral("recording.txt")));
    QVERIFY(recording.open(QIODevice::WriteOnly));
    recording.write("# pomuru recording 1\nclick hajime    # at 1000 us\n# ended at 2000 us\n");
    // Torn in its third line, as a game killed while it wrote leaves it.
    QFile torn(config.filePath(QStringLiteral("torn.txt")));
    QVERIFY(torn.open(QIODevice::WriteOnly));
    torn.write("# pomuru recording 1\nclick hajime    # at 1000 us\nclick Comm");
}

Run CommandLineTest::runGame(const QStringList &arguments, const QStringList &environment)
{
    QProcessEnvironment session = QProcessEnvironment::systemEnvironment();
    for (const char *display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        session.remove(QString::fromLatin1(display));
    session.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    session.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    session.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    // A game that does start ends itself once its splash is painted.
    session.insert(QStringLiteral("POMURU_BENCH_EXIT_AFTER_SPLASH"), QStringLiteral("1"));
    // In English unless a case asks for Japanese.
    session.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    session.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    session.remove(QStringLiteral("LC_ALL"));
    session.remove(QStringLiteral("LC_MESSAGES"));
    for (const QString &variable : environment)
        session.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    QProcess game;
    game.setProcessEnvironment(session);
    game.start(QStringLiteral(POMURU_BIN), arguments);
    Run run;
    if (!game.waitForFinished(60000))
        return run;
    run.exitStatus = game.exitStatus();
    run.exitCode = game.exitCode();
    run.out = QString::fromLocal8Bit(game.readAllStandardOutput());
    run.errLines = QString::fromLocal8Bit(game.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

void CommandLineTest::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment"); // NAME=value, besides no display
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // what standard output holds; empty: nothing
    QTest::addColumn<QString>("errFirst"); // what the first line on standard error holds
    QTest::addColumn<int>("errLineCount"); // -1: not counted (Qt may have its say)

    const QString version = QStringLiteral("pomuru " POMURU_VERSION "\n");
    const QString started = QStringLiteral("first-paint ");
    const QString missingFile = QStringLiteral("/missing/file");
    const QString recording = config.filePath(QStringLiteral("recording.txt")); // made in initTestCase()
    const QString torn = config.filePath(QStringLiteral("torn.txt"));
    const QStringList none;

    QTest::newRow("--help") << QStringList{"--help"} << none << 0 << "Usage: pomuru [options]" << "" << 0;
    QTest::newRow("-h") << QStringList{"-h"} << none << 0 << "--replay <FILE>" << "" << 0;
    QTest::newRow("--help names --speed") << QStringList{"--help"} << none << 0 << "--speed <N>" << "" << 0;
    QTest::newRow("--version") << QStringList{"--version"} << none << 0 << version << "" << 0;
    QTest::newRow("-v") << QStringList{"-v"} << none << 0 << version << "" << 0;

    const auto dataHome = [this](const char *player) {
        return QStringList{QStringLiteral("XDG_DATA_HOME=") + data.filePath(QLatin1String(player))};
    };
    QTest::newRow("--records, none yet") << QStringList{"--records"} << dataHome("new") << 0
                                         << "1      -          0/0" << "" << 0;
    QTest::newRow("--records, a damaged file") << QStringList{"--records"} << dataHome("damaged") << 2 << ""
                                               << "damaged at line 2" << 1;
    QTest::newRow("--records, a directory in its place") << QStringList{"--records"} << dataHome("directory") << 2
                                                         << "" << "records" << 1;

    QTest::newRow("--bogus") << QStringList{"--bogus"} << none << 2 << "" << "'--bogus'" << 2;
    QTest::newRow("-bogus") << QStringList{"-bogus"} << none << 2 << "" << "'-bogus'" << 2;
    QTest::newRow("an extra argument") << QStringList{"extra"} << none << 2 << "" << "'extra'" << 2;
    QTest::newRow("--replay without a file") << QStringList{"--replay"} << none << 2 << "" << "--replay" << 2;
    QTest::newRow("--record without a file") << QStringList{"--record="} << none << 2 << "" << "--record" << 2;
    QTest::newRow("two replays") << QStringList{"--replay", "a", "--replay", "b"} << none << 2 << ""
                                 << "one recording" << 2;
    QTest::newRow("--replay of a missing file") << QStringList{"--replay", missingFile} << none << 2 << ""
                                                << missingFile << 1;
    QTest::newRow("--speed 3") << QStringList{"--replay", recording, "--speed", "3"} << none << 2 << ""
                               << "--speed is 1, 2, 4, 8 or 16, not '3'" << 1;
    QTest::newRow("--speed x") << QStringList{"--replay", recording, "--speed=x"} << none << 2 << ""
                               << "not 'x'" << 1;
    QTest::newRow("--speed without a replay") << QStringList{"--speed", "16"} << none << 2 << ""
                                              << "speed of a --replay" << 1;
    // Said, then played up to the tear (here: no display to play it on).
    QTest::newRow("--replay of a torn recording") << QStringList{"--replay", torn} << none << 2 << ""
                                                  << torn + ": the recording was cut at line 3: it plays up to line 2"
                                                  << -1;
    QTest::newRow("--speed 16, no display") << QStringList{"--replay", recording, "--speed", "16"} << none << 2
                                            << "" << "DISPLAY" << 1;
    QTest::newRow("-platform without a name") << QStringList{"-platform"} << none << 2 << "" << "-platform" << 2;

    QTest::newRow("no option, no display") << QStringList{} << none << 2 << "" << "DISPLAY" << 1;
    QTest::newRow("--record, no display") << QStringList{"--record", config.filePath(QStringLiteral("play.txt"))}
                                          << none << 2 << "" << "DISPLAY" << 1;
    QTest::newRow("X11 chosen, no display") << QStringList{"-platform", "xcb"} << none << 2 << ""
                                            << "set DISPLAY (X11)" << 1;
    QTest::newRow("Wayland chosen, no compositor") << QStringList{} << QStringList{"QT_QPA_PLATFORM=wayland"} << 2
                                                   << "" << "set WAYLAND_DISPLAY (Wayland)" << 1;

    // A display that is named but cannot be opened: one line naming it, status 1.
    QTest::newRow("DISPLAY that cannot be opened") << QStringList{} << QStringList{"DISPLAY=:999"} << 1 << ""
                                                   << "cannot open display :999 (X11)" << 1;
    QTest::newRow("-display that cannot be opened") << QStringList{"-platform", "xcb", "-display", ":998"} << none
                                                    << 1 << "" << "cannot open display :998 (X11)" << 1;
    QTest::newRow("WAYLAND_DISPLAY that cannot be opened")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=no-such-compositor"} << 1 << ""
        << "cannot open display no-such-compositor (Wayland)" << 1;

    // In Japanese as the desktop asks: the help, a mistake and the display.
    const QStringList japanese{"LANGUAGE=ja"};
    QTest::newRow("--help in Japanese") << QStringList{"--help"} << japanese << 0
                                        << "使い方：pomuru [オプション]" << "" << 0;
    QTest::newRow("-h in Japanese") << QStringList{"-h"} << japanese << 0 << "このヘルプを表示して終わります。" << ""
                                    << 0;
    QTest::newRow("--help in Japanese by LANG") << QStringList{"--help"} << QStringList{"LANGUAGE=", "LANG=ja_JP.UTF-8"}
                                                << 0 << "オプション：" << "" << 0;
    QTest::newRow("--bogus in Japanese") << QStringList{"--bogus"} << japanese << 2 << "" << "知らないオプション '--bogus'"
                                         << 2;
    QTest::newRow("no display, in Japanese") << QStringList{} << japanese << 2 << ""
                                             << "ディスプレイがありません：DISPLAY (X11) または" << 1;
    QTest::newRow("--records, a damaged file, in Japanese") << QStringList{"--records"}
                                                            << QStringList{"LANGUAGE=ja"} + dataHome("damaged") << 2
                                                            << "" << "は読めません：壊れています（2 行目）" << 1;
    QTest::newRow("--records, none yet, in Japanese") << QStringList{"--records"}
                                                      << QStringList{"LANGUAGE=ja"} + dataHome("new") << 0
                                                      << "受けた試験：0 回" << "" << 0;
    QTest::newRow("--records' headings in Japanese") << QStringList{"--records"}
                                                     << QStringList{"LANGUAGE=ja"} + dataHome("new") << 0
                                                     << "レベル  最高タイム  クリア／挑戦  失敗\n1       -" << "" << 0;
    QTest::newRow("--records' headings in English") << QStringList{"--records"} << dataHome("new") << 0
                                                    << "Level  Best time  Clears/attempts  Failures\n1      -"
                                                    << "" << 0;
    QTest::newRow("--replay of a torn recording, in Japanese")
        << QStringList{"--replay", torn} << japanese << 2 << ""
        << torn + "：記録は 3 行目で切れています：2 行目まで再生します" << -1;
    QTest::newRow("DISPLAY that cannot be opened, in Japanese") << QStringList{} << QStringList{"LANGUAGE=ja", "DISPLAY=:999"}
                                                                << 1 << "" << "ディスプレイ :999 (X11) を開けません" << 1;

    QTest::newRow("-platform offscreen") << QStringList{"-platform", "offscreen"} << none << 0 << started << ""
                                         << -1;
    QTest::newRow("Qt's options with and without values")
        << QStringList{"--platform", "offscreen", "-style", "fusion", "-reverse", "-qwindowgeometry", "320x200+0+0"}
        << none << 0 << started << "" << -1;
    QTest::newRow("QT_QPA_PLATFORM=offscreen") << QStringList{} << QStringList{"QT_QPA_PLATFORM=offscreen"} << 0
                                               << started << "" << -1;
}

void CommandLineTest::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, errFirst);
    QFETCH(int, errLineCount);

    const Run run = runGame(arguments, environment);
    const QString said = run.errLines.join(QLatin1Char('\n'));
    // Qt's abort is a crash; its words are never the game's.
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QVERIFY2(!said.contains(QLatin1String("Reinstalling")), qPrintable(said));
    QVERIFY2(run.exitCode == exitCode, qPrintable(said));
    if (out.isEmpty())
        QCOMPARE(run.out, QString());
    else
        QVERIFY2(run.out.contains(out), qPrintable(run.out));
    if (errLineCount >= 0)
        QCOMPARE(run.errLines.size(), errLineCount);
    if (!errFirst.isEmpty()) {
        QVERIFY(!run.errLines.isEmpty());
        QVERIFY2(run.errLines.first().startsWith(QLatin1String("pomuru: ")), qPrintable(said));
        QVERIFY2(run.errLines.first().contains(errFirst), qPrintable(said));
    }
    if (errLineCount == 2)
        QCOMPARE(run.errLines.last(), environment.contains(QLatin1String("LANGUAGE=ja"))
                                          ? QStringLiteral("詳しくは 'pomuru --help' を見てください。")
                                          : QStringLiteral("Try 'pomuru --help' for more information."));
}

// --records reads and leaves alone: the damaged file is the game's to
// move aside when it starts, never a listing's.
void CommandLineTest::recordsAreOnlyRead()
{
    const QString directory = data.filePath(QStringLiteral("damaged/pomuru"));
    const QStringList before = QDir(directory).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    const Run run = runGame({QStringLiteral("--records")}, {QStringLiteral("XDG_DATA_HOME=") + data.filePath(QStringLiteral("damaged"))});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(QDir(directory).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
}

// The game itself started on records it cannot read: it says so in one
// line, moves them aside and plays (here: to its first paint, and out).
void CommandLineTest::unreadableRecordsCostNoPlay_data()
{
    QTest::addColumn<QByteArray>("records"); // the file's text; empty: a directory in its place
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("language"); // the desktop's
    QTest::newRow("damaged") << QByteArray("pomuru records 1\nchanges x\n") << QStringLiteral("damaged") << "en";
    QTest::newRow("an unknown version") << QByteArray("pomuru records 9\n") << QStringLiteral("of a version") << "en";
    QTest::newRow("another kind of file") << QByteArray("[play]\nsound=on\n") << QStringLiteral("not a records file")
                                          << "en";
    QTest::newRow("a directory in its place") << QByteArray() << QStringLiteral("not a file") << "en";
    QTest::newRow("damaged, in Japanese") << QByteArray("pomuru records 1\nchanges x\n")
                                          << QStringLiteral("は壊れています（2 行目）：records.damaged-") << "ja";
}

void CommandLineTest::unreadableRecordsCostNoPlay()
{
    QFETCH(QByteArray, records);
    QFETCH(QString, said);
    QFETCH(QString, language);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString directory = home.filePath(QStringLiteral("pomuru"));
    if (records.isEmpty()) {
        QVERIFY(QDir().mkpath(directory + QStringLiteral("/records")));
    } else {
        QVERIFY(QDir().mkpath(directory));
        QFile file(directory + QStringLiteral("/records"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(records);
    }
    const Run run = runGame({QStringLiteral("-platform"), QStringLiteral("offscreen")},
                            {QStringLiteral("XDG_DATA_HOME=") + home.path(), QStringLiteral("LANGUAGE=") + language});
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(QLatin1String("first-paint ")), qPrintable(run.out));
    const QStringList aboutRecords = run.errLines.filter(language == QLatin1String("ja") ? QStringLiteral("記録")
                                                                                         : QStringLiteral("records"));
    QCOMPARE(aboutRecords.size(), 1);
    QVERIFY2(aboutRecords.first().startsWith(QLatin1String("pomuru: ")) && aboutRecords.first().contains(said),
             qPrintable(aboutRecords.first()));
    // Moved aside, and the records the game starts afresh read.
    QVERIFY(QDir(directory).entryList({QStringLiteral("records.*-*")}, QDir::AllEntries).size() == 1);
    const Run listing = runGame({QStringLiteral("--records")}, {QStringLiteral("XDG_DATA_HOME=") + home.path()});
    QCOMPARE(listing.exitCode, 0);
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
