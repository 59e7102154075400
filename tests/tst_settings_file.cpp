// The player's settings between runs: kept in the desktop's configuration
// directory and read back as written; a settings file that is damaged, not
// a file, or in a directory the game cannot write gives the defaults, one
// line on standard error, and the game starts and ends as usual. A bad value
// costs its own setting alone, and a newer version's key is kept.

#include "app/settings/game_language.h"
#include "app/settings/game_settings.h"
#include "app/settings/setting_table.h"
#include "tests/setting_choices.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>

#include <sys/stat.h>
#include <QTest>

#include <unistd.h>

using app::GameSettings;
using app::LanguageChoice;

namespace {

// Settings that have no parameter here keep the defaults of GameSettings, so the expected values
// in the rows also check that loading leaves those alone.
GameSettings chosen(bool sound, int volume, bool autoPause, LanguageChoice language)
{
    GameSettings s;
    s.sound = sound;
    s.volume = volume;
    s.autoPause = autoPause;
    s.language = language;
    return s;
}

// The game started on a configuration directory of the test's, ended after
// its first paint: its exit status and what it said on standard error.
struct Run {
    // Stays -1 when the game does not start, hangs or crashes, so a test that expects 0 fails in
    // those cases too.
    int status = -1;
    QStringList settingsLines;
};

// The game speaks `language` (en or ja), as the desktop asks.
Run runGame(const QString &configHome, const QString &language = QStringLiteral("en"))
{
    // Runs the real program in a process of its own, with its configuration, data and language
    // taken from the arguments and not from the machine. If it is still running after 60 seconds,
    // the QProcess destructor kills it on return.
    QProcess game;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANGUAGE"), language);
    // LC_ALL outranks LANG and the other LC_ variables, so the locale of the machine running the
    // tests has no say.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    // The records, beside the settings and away from the player's.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), configHome + QStringLiteral("/data"));
    // Qt's offscreen platform needs no display, so the game can also be started where there is no
    // desktop.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("POMURU_BENCH_EXIT_AFTER_SPLASH"), QStringLiteral("1"));
    game.setProcessEnvironment(environment);
    game.start(QStringLiteral(POMURU_BIN), {});
    Run run;
    if (!game.waitForFinished(60000) || game.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = game.exitCode();
    // Only lines that mention the settings, in English or Japanese, are kept. Other output on
    // standard error, such as a warning from Qt, does not disturb the tests that count exactly one
    // line or none.
    for (const QString &line : QString::fromLocal8Bit(game.readAllStandardError()).split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("settings")) || line.contains(QStringLiteral("設定")))
            run.settingsLines << line;
    return run;
}

// What the code under test says on standard error, caught while it lives.
class CaughtErrors {
public:
    // Works on the file descriptor, so it catches what is written through stderr by whatever
    // route. The duplicate taken here is the only way back to the real standard error.
    CaughtErrors() : saved(::dup(2))
    {
        // The temporary file has no descriptor until it is opened, so this must come before
        // dup2(). The flush sends text written earlier to the real standard error and not into the
        // catch.
        file.open();
        std::fflush(stderr);
        ::dup2(file.handle(), 2);
    }
    // Puts standard error back even when a failed QVERIFY leaves the test function before lines()
    // was called.
    ~CaughtErrors() { release(); }
    // Ends the catching: whatever is written after this call goes to the real standard error
    // again. Call it once the code under test has finished, or its later lines are missed.
    QStringList lines()
    {
        release();
        // After dup2() descriptor 2 and the file share one position, which now stands behind the
        // last text written. Reading without going back to the start would find nothing.
        file.seek(0);
        QStringList out = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return out;
    }

private:
    void release()
    {
        // A negative value marks standard error as already put back. lines() and then the
        // destructor both come here, and the second call must not use the closed descriptor.
        if (saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        saved = -1;
    }
    QTemporaryFile file;
    int saved;
};

// A file that cannot be opened gives a marker text and not an empty array, so it cannot be taken
// for an empty file in a comparison.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

} // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void savedSettingsComeBack_data();
    void savedSettingsComeBack();
    void firstRunHasTheDefaultsSilently();
    void faultyFileCostsOnlyWhatIsFaulty_data();
    void faultyFileCostsOnlyWhatIsFaulty();
    void oneBadValueBesideANewerKeyKeepsEveryOtherChoice_data();
    void oneBadValueBesideANewerKeyKeepsEveryOtherChoice();
    void newerVersionsKeysAreKept();
    void configDirectoryThatCannotBeWritten();
    void whatIsNotTheGamesIsLeftAlone_data();
    void whatIsNotTheGamesIsLeftAlone();
    void aLinkToTheGamesOwnFileIsWrittenThrough();
    void aDamagedFileIsMovedAsideTheLastThreeKept();
    void aHugeFileIsMovedAsideAtOnce();
    void theLinesAreInTheGamesLanguage_data();
    void theLinesAreInTheGamesLanguage();

private:
    // Holds the default settings path for savedSettingsComeBack(), whose rows save over one
    // another's file there. The other tests make temporary directories of their own, so they do
    // not depend on the order of running.
    QTemporaryDir home;
};

void SettingsFileTest::initTestCase()
{
    QVERIFY(home.isValid());
    // Set before any SettingsFile is made without a path, so the default path leads into the
    // temporary directory and the settings of whoever runs the tests are not touched.
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    // The lines said here in English, as the game run by runGame() says them.
    QCOMPARE(app::installGameLanguage(*QCoreApplication::instance(), LanguageChoice::English), app::Language::English);
}

void SettingsFileTest::savedSettingsComeBack_data()
{
    QTest::addColumn<GameSettings>("settings");
    QTest::newRow("defaults") << GameSettings{};
    QTest::newRow("sound off, softest") << chosen(false, 1, true, LanguageChoice::Desktop);
    QTest::newRow("no automatic pause, English") << chosen(true, 3, false, LanguageChoice::English);
    QTest::newRow("Japanese, volume 4") << chosen(true, 4, true, LanguageChoice::Japanese);
}

void SettingsFileTest::savedSettingsComeBack()
{
    QFETCH(GameSettings, settings);
    app::SettingsFile file;
    // Checks that the default path follows XDG_CONFIG_HOME, before anything is saved to it.
    QCOMPARE(file.path(), home.path() + QStringLiteral("/pomuru/pomuru.conf"));
    QVERIFY(file.save(settings));
    // A second object does the loading, so the values must come from the file and not from
    // anything the first one remembers.
    QCOMPARE(app::SettingsFile().load(), settings); // as in the next run
}

void SettingsFileTest::firstRunHasTheDefaultsSilently()
{
    QTemporaryDir fresh;
    const Run run = runGame(fresh.path());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.settingsLines, QStringList{});
    // The file may be missing after the run or may have been written by the game; in either case
    // it must load as the defaults.
    QCOMPARE(app::SettingsFile(fresh.path() + QStringLiteral("/pomuru/pomuru.conf")).load(), GameSettings{});
}

void SettingsFileTest::faultyFileCostsOnlyWhatIsFaulty_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: a directory where the file goes
    QTest::addColumn<GameSettings>("expected");
    QTest::addColumn<QString>("says"); // empty: nothing
    // The length is given because the bytes contain zeros: without it QByteArray would stop at the
    // first zero and keep only eight bytes.
    QTest::newRow("bytes of something else") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe garbage=[[", 28)
                                             << GameSettings{} << "damaged";
    QTest::newRow("a directory in its place") << QByteArray() << GameSettings{} << "is not a file";
    // 11 is above the range, so the volume alone falls back to kVolumeSteps, while the sound
    // switch and the language in the same file are still taken.
    QTest::newRow("a volume out of range")
        << QByteArray("[sound]\non=false\nvolume=11\n[language]\nchoice=en\n")
        << chosen(false, GameSettings::kVolumeSteps, true, LanguageChoice::English) << "sound/volume";
    QTest::newRow("a switch that is not one")
        << QByteArray("[play]\npause_when_left=maybe\n[sound]\nvolume=2\n")
        << chosen(true, 2, true, LanguageChoice::Desktop) << "play/pause_when_left";
    // Two bad values share one line. The file has the language first, yet the line must name
    // sound/on first, so the order of the names is not the order in the file. The good volume and
    // pause switch are kept.
    QTest::newRow("an unknown language and a bad switch")
        << QByteArray("[language]\nchoice=tlh\n[sound]\non=loud\nvolume=3\n[play]\npause_when_left=false\n")
        << chosen(true, 3, false, LanguageChoice::Desktop) << "sound/on, language/choice";
    QTest::newRow("a key of a newer version")
        << QByteArray("[play]\ngentle_pace=true\npause_when_left=false\n[sound]\nvolume=1\n")
        << chosen(true, 1, false, LanguageChoice::Desktop) << "";
    // The volume of 0 lies below the range and must be named; the unknown key beside it must not
    // be. The three good values, none of them a default except where the row says so, come
    // through.
    QTest::newRow("a key of a newer version and a bad volume")
        << QByteArray("[play]\ngentle_pace=true\npause_when_left=false\n[sound]\non=false\nvolume=0\n"
                      "[language]\nchoice=ja\n")
        << chosen(false, GameSettings::kVolumeSteps, false, LanguageChoice::Japanese) << "sound/volume";
}

void SettingsFileTest::faultyFileCostsOnlyWhatIsFaulty()
{
    QFETCH(QByteArray, content);
    QFETCH(GameSettings, expected);
    QFETCH(QString, says);
    QTemporaryDir config;
    QVERIFY(QDir(config.path()).mkpath(QStringLiteral("pomuru")));
    const QString path = config.path() + QStringLiteral("/pomuru/pomuru.conf");
    // Puts the faulty thing in place, and can be called again: a file is truncated and rewritten
    // in full, and mkpath() also succeeds when the directory is already there.
    const auto put = [&] {
        if (content.isEmpty())
            return QDir().mkpath(path);
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
    };
    QVERIFY(put());
    // The same fault is tried twice: first by loading in this process, where the values can be
    // compared, then by starting the game, where the exit status and the line on standard error
    // can.
    QCOMPARE(app::SettingsFile(path).load(), expected);

    QVERIFY(put()); // a damaged file was moved aside by the load
    const Run run = runGame(config.path());
    QCOMPARE(run.status, 0);
    if (says.isEmpty()) {
        QCOMPARE(run.settingsLines, QStringList{});
    } else {
        // One line is expected however many values are bad, so the player is not told once for
        // each setting.
        QCOMPARE(run.settingsLines.size(), 1);
        QVERIFY2(run.settingsLines.first().contains(says), qPrintable(run.settingsLines.first()));
        QVERIFY2(!run.settingsLines.first().contains(QLatin1String("gentle_pace")),
                 qPrintable(run.settingsLines.first()));
    }
}

void SettingsFileTest::oneBadValueBesideANewerKeyKeepsEveryOtherChoice_data()
{
    QTest::addColumn<QString>("spoilt");
    for (const app::Setting &setting : app::settingTable())
        QTest::newRow(setting.key) << QString::fromLatin1(setting.key);
}

// Every setting of the table chosen away from its default, one of them
// spoilt, and a key of a newer version beside them: the spoilt one alone
// falls back, the one line names it alone, and a save keeps the newer key.
void SettingsFileTest::oneBadValueBesideANewerKeyKeepsEveryOtherChoice()
{
    QFETCH(QString, spoilt);
    QTemporaryDir config;
    const QString path = config.path() + QStringLiteral("/pomuru/pomuru.conf");
    // Starts with each setting away from its default, so a good value that was wrongly dropped
    // shows as a difference. In the loop only the spoilt setting is set back to its default here;
    // the others are written to the file from this same object.
    GameSettings expected = settingtest::everyAwayFromDefault();
    {
        // QSettings writes its file at the latest when it is destroyed, so the block must end
        // before the file is loaded.
        QSettings file(path, QSettings::IniFormat);
        for (const app::Setting &setting : app::settingTable()) {
            const QString key = QLatin1String(setting.key);
            if (key == spoilt) {
                file.setValue(key, settingtest::badFileText(setting));
                setting.field.set(expected, setting.byDefault);
            } else {
                file.setValue(key, settingtest::fileText(setting, setting.field.get(expected)));
            }
        }
        file.setValue(QStringLiteral("play/gentle_pace"), QStringLiteral("true"));
    }
    QCOMPARE(app::SettingsFile(path).load(), expected);

    const Run run = runGame(config.path());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.settingsLines.size(), 1);
    const QString &line = run.settingsLines.first();
    QVERIFY2(line.contains(spoilt) && !line.contains(QLatin1String("gentle_pace")), qPrintable(line));
    // The keys of all the other settings must be absent from the line, which catches a message
    // that lists good values along with the bad one.
    for (const app::Setting &setting : app::settingTable())
        QVERIFY2(QLatin1String(setting.key) == spoilt || !line.contains(QLatin1String(setting.key)), qPrintable(line));

    app::SettingsFile file(path);
    // Saves what was loaded, so the spoilt text in the file is replaced by the default. The checks
    // after it read the file through QSettings, to see the text itself and not what SettingsFile
    // makes of it.
    QVERIFY(file.save(file.load()));
    const QSettings saved(path, QSettings::IniFormat);
    QCOMPARE(saved.value(QStringLiteral("play/gentle_pace")).toString(), QStringLiteral("true"));
    const app::Setting &fallen = *app::findSetting(spoilt.toStdString());
    QCOMPARE(saved.value(spoilt).toString(), settingtest::fileText(fallen, fallen.byDefault));
    QCOMPARE(app::SettingsFile(path).load(), expected);
}

void SettingsFileTest::newerVersionsKeysAreKept()
{
    // A newer version shares the home: its key survives this one's save,
    // and a file that was no settings file is replaced, not kept.
    QTemporaryDir config;
    const QString path = config.path() + QStringLiteral("/pomuru.conf");
    {
        // The block closes the file, which writes out the buffered bytes before SettingsFile reads
        // them.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[play]\ngentle_pace=true\n[sound]\nvolume=2\n");
    }
    app::SettingsFile newer(path);
    QCOMPARE(newer.load().volume, 2);
    // All four values differ from those a wrong reading could leave behind only in part, so the
    // whole object is compared after the save; the newer key is then looked up on its own.
    QVERIFY(newer.save(chosen(false, 4, true, LanguageChoice::Japanese)));
    QCOMPARE(app::SettingsFile(path).load(), chosen(false, 4, true, LanguageChoice::Japanese));
    QVERIFY(QSettings(path, QSettings::IniFormat).value(QStringLiteral("play/gentle_pace")).toString()
            == QLatin1String("true"));

    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe garbage=[[", 28));
    }
    app::SettingsFile damaged(path);
    QCOMPARE(damaged.load(), GameSettings{});
    QVERIFY(damaged.save(chosen(true, 3, false, LanguageChoice::English)));
    const QStringList keys = QSettings(path, QSettings::IniFormat).allKeys();
    // Counts the keys the save wrote. A key picked up from the damaged bytes, or gentle_pace
    // surviving from before them, would raise the number; so does a setting added to what save()
    // writes, and the number must then follow.
    QCOMPARE(keys.size(), 5);
    QCOMPARE(app::SettingsFile(path).load(), chosen(true, 3, false, LanguageChoice::English));
}

void SettingsFileTest::configDirectoryThatCannotBeWritten()
{
    // A read-only configuration directory. Root writes anywhere, so there
    // the game's directory is a file, which no one can write into.
    QTemporaryDir config;
    const QString ours = config.path() + QStringLiteral("/pomuru");
    if (::geteuid() == 0) {
        QFile blocker(ours);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    } else {
        // The owner may list and enter the directory but not write in it, so the game's own
        // directory cannot be made there.
        QVERIFY(QFile::setPermissions(config.path(), QFile::ReadOwner | QFile::ExeOwner));
    }
    app::SettingsFile file(ours + QStringLiteral("/pomuru.conf"));
    QCOMPARE(file.load(), GameSettings{});
    QVERIFY(!file.save(chosen(false, 2, true, LanguageChoice::Desktop)));

    const Run run = runGame(config.path());
    // Put back before the checks below, which leave the function when they fail; otherwise the
    // temporary directory could not be removed.
    QFile::setPermissions(config.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(run.status, 0);
    // The run's data directory lies under the same configuration directory, but only lines about
    // the settings are counted, and there must be just one.
    QCOMPARE(run.settingsLines.size(), 1);
    QVERIFY2(run.settingsLines.first().contains(QLatin1String("cannot save")), qPrintable(run.settingsLines.first()));
}

void SettingsFileTest::whatIsNotTheGamesIsLeftAlone_data()
{
    QTest::addColumn<QString>("kind"); // where pomuru.conf points or what it is
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("says");
    QTest::newRow("a link to a passwd-like file") << "link" << QByteArray("root:x:0:0:root:/root:/bin/sh\n")
                                                  << "is not a settings file of the game's";
    QTest::newRow("a link to another program's INI file")
        << "link" << QByteArray("[General]\nTheme=dark\n\n[Window]\nwidth=640\n") << "is not a settings file of the game's";
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero has no end. A load
    // that simply opened and read these would hang or go on for ever, so they must be recognised
    // by what they are.
    QTest::newRow("a link to a FIFO") << "link-fifo" << QByteArray() << "is not a file";
    QTest::newRow("a link to /dev/zero") << "link-zero" << QByteArray() << "is not a file";
    QTest::newRow("a FIFO") << "fifo" << QByteArray() << "is not a file";
    QTest::newRow("a dangling link") << "dangling" << QByteArray() << "is a link to nothing";
}

// Loaded, then changed as M changes it: what it points to is byte for byte
// as it was, the link stays a link, and one line said so, at once.
void SettingsFileTest::whatIsNotTheGamesIsLeftAlone()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, says);
    QTemporaryDir config, elsewhere;
    const QString path = config.path() + QStringLiteral("/pomuru.conf");
    // For the dangling row nothing is ever created under this name, so the link made below leads
    // nowhere.
    QString target = elsewhere.path() + QStringLiteral("/theirs");
    if (kind == QLatin1String("link")) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    } else if (kind == QLatin1String("link-fifo") || kind == QLatin1String("fifo")) {
        // The plain FIFO stands at the settings path itself; for link-fifo it is made at the
        // target, and the link to it follows below.
        QVERIFY(::mkfifo(QFile::encodeName(kind == QLatin1String("fifo") ? path : target).constData(), 0600) == 0);
    } else if (kind == QLatin1String("link-zero")) {
        target = QStringLiteral("/dev/zero");
    }
    if (kind != QLatin1String("fifo"))
        QVERIFY(QFile::link(target, path));

    // Catching begins before the SettingsFile exists and ends after it is destroyed, so the single
    // line expected covers the load, the later save and the direct save together.
    CaughtErrors errors;
    QElapsedTimer took;
    took.start();
    {
        app::SettingsFile file(path);
        QCOMPARE(file.load(), GameSettings{});
        // Goes to standard output, since anything on standard error would be counted among the
        // caught lines.
        std::printf("%s: loaded in %lld ms\n", QTest::currentDataTag(), static_cast<long long>(took.elapsed()));
        QVERIFY(took.elapsed() < 100);
        GameSettings changed;
        changed.sound = false; // M
        file.saveLater(changed);
        // finishSaves() is expected to give true although nothing may be written; the refusal
        // shows in save(), which must give false.
        QVERIFY(file.finishSaves());
        QVERIFY(!file.save(changed));
    }
    const QStringList said = errors.lines();
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().contains(says) && said.first().contains(path), qPrintable(said.first()));

    // Only an ordinary file is read back: reading the FIFO would wait for a writer, and /dev/zero
    // would never end.
    if (kind == QLatin1String("link"))
        QCOMPARE(contentOf(target), content);
    if (kind != QLatin1String("fifo"))
        QVERIFY(QFileInfo(path).isSymLink());
    // QDir::System is needed for FIFOs to be listed. The one entry shows that nothing was moved
    // aside and no temporary file was left beside it.
    QCOMPARE(QDir(config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList{QStringLiteral("pomuru.conf")});
    // Looks in the target's directory too, since a save that followed the link could leave a file
    // there.
    if (kind == QLatin1String("link") || kind == QLatin1String("link-fifo"))
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList{QStringLiteral("theirs")});
}

// A player who keeps the settings with their dotfiles: the game's own file
// there is updated, and the link stays.
void SettingsFileTest::aLinkToTheGamesOwnFileIsWrittenThrough()
{
    QTemporaryDir config, dotfiles;
    const QString path = config.path() + QStringLiteral("/pomuru.conf");
    const QString kept = dotfiles.path() + QStringLiteral("/pomuru.conf");
    {
        QFile file(kept);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[play]\ngentle_pace=true\n[sound]\non=true\nvolume=2\n");
    }
    // Readable by the owner alone, so the permission check at the end can tell whether rewriting
    // the file opened it to others.
    QVERIFY(QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(QFile::link(kept, path));
    CaughtErrors errors;
    {
        app::SettingsFile file(path);
        GameSettings settings = file.load();
        QCOMPARE(settings.volume, 2);
        settings.sound = false;
        file.saveLater(settings);
        // Waits for the delayed save, so that the file is complete before it is examined.
        QVERIFY(file.finishSaves());
    }
    QCOMPARE(errors.lines(), QStringList{});
    QVERIFY(QFileInfo(path).isSymLink());
    QCOMPARE(QFileInfo(path).symLinkTarget(), kept);
    // Loads from the target's own path and not through the link, which shows that the change went
    // into the player's file. The volume of 2 was not touched and must still be there.
    const GameSettings back = app::SettingsFile(kept).load();
    QCOMPARE(back.sound, false);
    QCOMPARE(back.volume, 2);
    QVERIFY(contentOf(kept).contains("gentle_pace=true"));
    QCOMPARE(QFileInfo(kept).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions{});
    // Hidden files are listed as well, so a leftover temporary file with a leading dot would be
    // found.
    QCOMPARE(QDir(dotfiles.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("pomuru.conf")});
}

void SettingsFileTest::aDamagedFileIsMovedAsideTheLastThreeKept()
{
    QTemporaryDir config;
    const QString path = config.path() + QStringLiteral("/pomuru.conf");
    const QByteArray junk("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe garbage=[[", 28);
    for (int n = 0; n < 5; ++n) {
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The digit at the end tells the five copies apart: round 0 ends in 0 and round 4 in
            // 4, so the contents show which ones were kept.
            file.write(junk + QByteArray::number(n));
        }
        CaughtErrors errors;
        app::SettingsFile file(path);
        QCOMPARE(file.load(), GameSettings{});
        const QStringList said = errors.lines();
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().contains(QLatin1String("damaged")) && said.first().contains(QLatin1String("moved aside")),
                 qPrintable(said.first()));
        // The damaged file must be gone from the settings path after each load, not merely copied;
        // the next round then creates it anew.
        QVERIFY(!QFileInfo::exists(path));
    }
    QList<QByteArray> kept;
    for (const QString &name : QDir(config.path()).entryList({QStringLiteral("pomuru.conf.damaged-*")}, QDir::Files))
        kept << contentOf(config.filePath(name));
    // Directory order follows the names, which the test does not rely on. The contents differ only
    // in the last digit, so sorting them gives the order of the rounds: of 0 to 4, rounds 2, 3 and
    // 4 remain.
    std::sort(kept.begin(), kept.end());
    QCOMPARE(kept, (QList<QByteArray>{junk + "2", junk + "3", junk + "4"})); // the last three moved
    // A save then writes a new file of the game's.
    app::SettingsFile fresh(path);
    QCOMPARE(fresh.load(), GameSettings{});
    QVERIFY(fresh.save(chosen(false, 2, true, LanguageChoice::English)));
    QCOMPARE(app::SettingsFile(path).load(), chosen(false, 2, true, LanguageChoice::English));
}

void SettingsFileTest::aHugeFileIsMovedAsideAtOnce()
{
    QTemporaryDir config;
    const QString path = config.path() + QStringLiteral("/pomuru.conf");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The beginning is a valid settings file with a volume of 2. The defaults expected below
        // therefore show that the size alone is enough to reject it.
        file.write("[sound]\nvolume=2\n");
        QVERIFY(file.resize(100 * 1000 * 1000)); // sparse
    }
    CaughtErrors errors;
    QElapsedTimer took;
    took.start();
    QCOMPARE(app::SettingsFile(path).load(), GameSettings{});
    // Taken before the caught lines are read and checked, so the limit applies to the load and not
    // to the test's own work.
    const qint64 ms = took.elapsed();
    std::printf("a 100 MB settings file moved aside in %lld ms\n", static_cast<long long>(ms));
    const QStringList said = errors.lines();
    QCOMPARE(said.size(), 1);
    // The size named is the one set above, 100 * 1000 * 1000, written out without separators.
    QVERIFY2(said.first().contains(QLatin1String("100000000 bytes")) && said.first().contains(QLatin1String("moved aside")),
             qPrintable(said.first()));
    QVERIFY(ms < 100);
    QVERIFY(!QFileInfo::exists(path));
}

void SettingsFileTest::theLinesAreInTheGamesLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("says");
    QTest::newRow("English") << "en" << "is damaged: it is moved aside to ";
    QTest::newRow("Japanese") << "ja" << "は壊れています：";
}

// The game's line about its settings file, in the desktop's language (the
// file that would say otherwise is the one it cannot read).
void SettingsFileTest::theLinesAreInTheGamesLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, says);
    QTemporaryDir config;
    QVERIFY(QDir(config.path()).mkpath(QStringLiteral("pomuru")));
    const QString path = config.path() + QStringLiteral("/pomuru/pomuru.conf");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)) == 16);
    // The bytes may still be in QFile's buffer; closing writes them out before the game, another
    // process, opens the file.
    file.close();
    const Run run = runGame(config.path(), language);
    QCOMPARE(run.status, 0);
    // The Japanese line is counted only if it contains 設定 or the English word, since runGame()
    // drops the rest.
    QCOMPARE(run.settingsLines.size(), 1);
    const QString &line = run.settingsLines.first();
    // The space after the path makes sure that the name ends there, so the line names the settings
    // file itself and not only a longer name that begins the same way.
    QVERIFY2(line.startsWith(QLatin1String("pomuru: ")) && line.contains(path + QLatin1Char(' ')) && line.contains(says),
             qPrintable(line));
}

// Creates the application object that initTestCase() needs when it installs the language on
// QCoreApplication::instance().
QTEST_MAIN(SettingsFileTest)
#include "tst_settings_file.moc"
