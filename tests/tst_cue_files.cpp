// Which file a cue plays: a playable file of its name in the current
// directory, else the game's own; every file refused is named once, with
// what happens instead.

#include "sound/cue_files.h"
#include "tests/wav_bytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Sets up the cases for choosing a cue's file: what lies under its name in the local directory,
// what lies there in the default one, and which path must win. resolve_data() joins these with the
// refusal lines expected, and resolve() builds both directories for each row, calls
// resolveCueFile() and compares path and refusals.
enum class Local { None, Good, Empty, Directory, DanglingLink };
enum class Default { Good, Missing, Empty };
enum class Plays { Local, Default, Nothing };

// Ends the run with qFatal, because a QVERIFY failing in here would return only from this helper
// and let the test go on. Empty `bytes` pass the size check (0 written, 0 wanted) and leave an
// empty file.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

class TestCueFiles : public QObject {
    Q_OBJECT

private slots:
    void resolve_data()
    {
        QTest::addColumn<Local>("local");
        QTest::addColumn<Default>("fallback");
        QTest::addColumn<Plays>("plays");
        // Each refusal line; {local} and {default} stand for the two paths
        // of the cue's file.
        QTest::addColumn<QStringList>("refusals");

        QTest::newRow("no file of its own") << Local::None << Default::Good << Plays::Default << QStringList{};
        QTest::newRow("own file") << Local::Good << Default::Good << Plays::Local << QStringList{};
        // A missing default goes unreported as long as the cue's own file plays.
        QTest::newRow("own file, no default") << Local::Good << Default::Missing << Plays::Local << QStringList{};
        // A link to nothing counts as no file at all, so no refusal is expected, unlike for an
        // empty file or a directory.
        QTest::newRow("dangling link") << Local::DanglingLink << Default::Good << Plays::Default << QStringList{};
        QTest::newRow("own file empty")
            << Local::Empty << Default::Good << Plays::Default
            << QStringList{"{local} is empty; playing the game's own 消去.WAV instead"};
        QTest::newRow("directory of its name")
            << Local::Directory << Default::Good << Plays::Default
            << QStringList{"{local} is a directory; playing the game's own 消去.WAV instead"};
        QTest::newRow("default missing")
            << Local::None << Default::Missing << Plays::Nothing
            << QStringList{"{default} does not exist; the cue stays silent"};
        QTest::newRow("default broken")
            << Local::None << Default::Empty << Plays::Nothing
            << QStringList{"{default} is empty; the cue stays silent"};
        // Both files are refused, the local one first. Only the last line tells the outcome, as
        // there is no default to play instead.
        QTest::newRow("own file empty, default missing")
            << Local::Empty << Default::Missing << Plays::Nothing
            << QStringList{"{local} is empty", "{default} does not exist; the cue stays silent"};
    }

    void resolve()
    {
        QFETCH(Local, local);
        QFETCH(Default, fallback);
        QFETCH(Plays, plays);
        QFETCH(QStringList, refusals);

        // Both files bear the same name, so each needs its own directory. They are new for every
        // row and removed on return, so nothing carries over.
        QTemporaryDir localDir;
        QTemporaryDir defaultDir;
        QVERIFY(localDir.isValid() && defaultDir.isValid());
        const QString name = QStringLiteral("消去.WAV");
        const QString localPath = localDir.filePath(name);
        const QString defaultPath = defaultDir.filePath(name);

        switch (local) {
        case Local::None: break;
        case Local::Good: writeFile(localPath, wavbytes::pcmWave()); break;
        case Local::Empty: writeFile(localPath, {}); break;
        case Local::Directory: QVERIFY(QDir().mkdir(localPath)); break;
        // The first argument is the link's target, which is never created.
        case Local::DanglingLink: QVERIFY(QFile::link(localDir.filePath("gone.WAV"), localPath)); break;
        }
        switch (fallback) {
        case Default::Good: writeFile(defaultPath, wavbytes::pcmWave()); break;
        case Default::Missing: break;
        case Default::Empty: writeFile(defaultPath, {}); break;
        }

        const sound::CueFile file =
            sound::resolveCueFile(name, QDir(localDir.path()), QDir(defaultDir.path()));

        const QString expectedPath = plays == Plays::Local     ? localPath
                                     : plays == Plays::Default ? defaultPath
                                                               : QString();
        QCOMPARE(file.path, expectedPath);
        // Checked before the loop, which indexes both lists by the same i.
        QCOMPARE(file.refusals.size(), refusals.size());
        for (qsizetype i = 0; i < refusals.size(); ++i) {
            // Filled in on a copy, because replace() edits the string in place.
            const QString expected = QString(refusals[i])
                                         .replace("{local}", localPath)
                                         .replace("{default}", defaultPath);
            QCOMPARE(file.refusals[i], expected);
        }
    }
};

// Needs no display: the test runs on a QCoreApplication.
QTEST_GUILESS_MAIN(TestCueFiles)
#include "tst_cue_files.moc"
