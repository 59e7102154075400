// The player's settings between runs: kept in the desktop's configuration
// directory and read back as written; a settings file that is damaged, not
// a file, or in a directory the game cannot write gives the defaults, one
// line on standard error, and the game starts and ends as usual. A bad value
// costs its own setting alone, and a newer version's key is kept.

#include "app/settings/game_settings.h"
#include "app/settings/setting_table.h"
#include "tests/setting_choices.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using app::GameSettings;
using app::LanguageChoice;

namespace {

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
    int status = -1;
    QStringList settingsLines;
};

Run runGame(const QString &configHome)
{
    QProcess game;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    // The records, beside the settings and away from the player's.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), configHome + QStringLiteral("/data"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("POMURU_BENCH_EXIT_AFTER_SPLASH"), QStringLiteral("1"));
    game.setProcessEnvironment(environment);
    game.start(QStringLiteral(POMURU_BIN), {});
    Run run;
    if (!game.waitForFinished(60000) || game.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = game.exitCode();
    for (const QString &line : QString::fromLocal8Bit(game.readAllStandardError()).split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("settings")))
            run.settingsLines << line;
    return run;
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

private:
    QTemporaryDir home;
};

void SettingsFileTest::initTestCase()
{
    QVERIFY(home.isValid());
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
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
    QCOMPARE(file.path(), home.path() + QStringLiteral("/pomuru/pomuru.conf"));
    QVERIFY(file.save(settings));
    QCOMPARE(app::SettingsFile().load(), settings); // as in the next run
}

void SettingsFileTest::firstRunHasTheDefaultsSilently()
{
    QTemporaryDir fresh;
    const Run run = runGame(fresh.path());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.settingsLines, QStringList{});
    QCOMPARE(app::SettingsFile(fresh.path() + QStringLiteral("/pomuru/pomuru.conf")).load(), GameSettings{});
}

void SettingsFileTest::faultyFileCostsOnlyWhatIsFaulty_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: a directory where the file goes
    QTest::addColumn<GameSettings>("expected");
    QTest::addColumn<QString>("says"); // empty: nothing
    QTest::newRow("bytes of something else") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe garbage=[[", 28)
                                             << GameSettings{} << "damaged";
    QTest::newRow("a directory in its place") << QByteArray() << GameSettings{} << "is not a file";
    QTest::newRow("a volume out of range")
        << QByteArray("[sound]\non=false\nvolume=11\n[language]\nchoice=en\n")
        << chosen(false, GameSettings::kVolumeSteps, true, LanguageChoice::English) << "sound/volume";
    QTest::newRow("a switch that is not one")
        << QByteArray("[play]\npause_when_left=maybe\n[sound]\nvolume=2\n")
        << chosen(true, 2, true, LanguageChoice::Desktop) << "play/pause_when_left";
    QTest::newRow("an unknown language and a bad switch")
        << QByteArray("[language]\nchoice=tlh\n[sound]\non=loud\nvolume=3\n[play]\npause_when_left=false\n")
        << chosen(true, 3, false, LanguageChoice::Desktop) << "sound/on, language/choice";
    QTest::newRow("a key of a newer version")
        << QByteArray("[play]\ngentle_pace=true\npause_when_left=false\n[sound]\nvolume=1\n")
        << chosen(true, 1, false, LanguageChoice::Desktop) << "";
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
    if (content.isEmpty()) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QCOMPARE(app::SettingsFile(path).load(), expected);

    const Run run = runGame(config.path());
    QCOMPARE(run.status, 0);
    if (says.isEmpty()) {
        QCOMPARE(run.settingsLines, QStringList{});
    } else {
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
    GameSettings expected = settingtest::everyAwayFromDefault();
    {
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
    for (const app::Setting &setting : app::settingTable())
        QVERIFY2(QLatin1String(setting.key) == spoilt || !line.contains(QLatin1String(setting.key)), qPrintable(line));

    app::SettingsFile file(path);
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
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[play]\ngentle_pace=true\n[sound]\nvolume=2\n");
    }
    app::SettingsFile newer(path);
    QCOMPARE(newer.load().volume, 2);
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
    QCOMPARE(keys.size(), 4);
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
        QVERIFY(QFile::setPermissions(config.path(), QFile::ReadOwner | QFile::ExeOwner));
    }
    app::SettingsFile file(ours + QStringLiteral("/pomuru.conf"));
    QCOMPARE(file.load(), GameSettings{});
    QVERIFY(!file.save(chosen(false, 2, true, LanguageChoice::Desktop)));

    const Run run = runGame(config.path());
    QFile::setPermissions(config.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.settingsLines.size(), 1);
    QVERIFY2(run.settingsLines.first().contains(QLatin1String("cannot save")), qPrintable(run.settingsLines.first()));
}

QTEST_MAIN(SettingsFileTest)
#include "tst_settings_file.moc"
