// The cue players as the examination window uses them: each cue's file is
// taken from the current directory when it is playable there, else from
// the game's own cues; a refused file is reported once on standard error;
// and broken files never stall opening, playing or closing the players.

#include "app/sound_notices.h"
#include "sound/cue_files.h"
#include "sound/cue_players.h"
#include "tests/wav_bytes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <sys/stat.h>

#include <memory>

namespace {

using exam::Cue;

// What lies in the current directory under a cue's name.
enum class Put { Nothing, Good, Empty, TruncatedHeader, TruncatedData, Directory, Fifo, Float };

// One file to lay down for one cue. A row is a list of these, and a cue left out of the list has
// no file of its own. Name each cue at most once per row: a second entry would share the path and
// upset the warning counts, and a second directory or pipe would end the run.
struct Placed {
    Cue cue;
    Put put;
};

// The macro must be a string literal, since it is joined to "/sounds/" at compile time. The result
// is compared as text with what the players report, so the spelling of the path matters, not just
// the file it leads to.
QString builtDefault(Cue cue)
{
    return QStringLiteral(POMURU_BUILD_DATADIR "/sounds/") + sound::cueFileName(cue);
}

// Failures here end the whole run through qFatal. A QVERIFY would only return from this helper,
// and the row would go on without the file it is about.
void place(const QDir &dir, const Placed &placed)
{
    const QString path = dir.filePath(sound::cueFileName(placed.cue));
    const QByteArray good = wavbytes::pcmWave();
    QByteArray bytes;
    switch (placed.put) {
    case Put::Nothing: return;
    case Put::Directory:
        if (!dir.mkdir(sound::cueFileName(placed.cue)))
            qFatal("cannot make directory");
        return;
    case Put::Fifo:
        // The pipe is only created. Writing to it as the cases below do would block in open, as
        // nobody reads from it.
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            qFatal("cannot make fifo");
        return;
    case Put::Good: bytes = good; break;
    // The bytes stay empty, so opening the file creates it with length zero and the write of 0
    // bytes matches the size.
    case Put::Empty: break;
    // In the usual WAV layout 30 bytes end inside the format chunk, before any samples.
    case Put::TruncatedHeader: bytes = good.left(30); break;
    // The header stays whole while the last 100 bytes of the file are gone, so the wave must be
    // longer than that.
    case Put::TruncatedData: bytes = good.left(good.size() - 100); break;
    // Tag 3 is IEEE float in WAV: a whole, well-formed file, but not PCM.
    case Put::Float: bytes = wavbytes::pcmWave(wavbytes::Format{}.withTag(3).withBits(32)); break;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Decides how many warnings both tests expect. A value added to Put counts as refused unless it is
// excluded here.
bool refused(Put put)
{
    return put != Put::Nothing && put != Put::Good;
}

} // namespace

Q_DECLARE_METATYPE(QList<Placed>)

class TestCuePlayers : public QObject {
    Q_OBJECT
    QString m_startDir;

private slots:
    void init() { m_startDir = QDir::currentPath(); }
    // The current directory belongs to the whole process, so it is put back after each row, failed
    // ones included.
    void cleanup() { QDir::setCurrent(m_startDir); }

    void sources_data()
    {
        QTest::addColumn<QList<Placed>>("placed");
        QTest::newRow("nothing of the player's own") << QList<Placed>{};
        QTest::newRow("own erase cue") << QList<Placed>{{Cue::Erase, Put::Good}};
        QTest::newRow("all three own") << QList<Placed>{
            {Cue::Collision, Put::Good}, {Cue::Erase, Put::Good}, {Cue::Deflect, Put::Good}};
        QTest::newRow("empty collision cue") << QList<Placed>{{Cue::Collision, Put::Empty}};
        QTest::newRow("one good, two broken") << QList<Placed>{
            {Cue::Collision, Put::TruncatedData}, {Cue::Erase, Put::Good}, {Cue::Deflect, Put::Float}};
    }

    // In this process: the file each cue resolves to, and exactly one
    // warning per refused file.
    void sources()
    {
        QFETCH(QList<Placed>, placed);
        // Declared before the players, so it is destroyed after them and the files stay in place
        // until they have closed.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const Placed &p : placed)
            place(QDir(dir.path()), p);
        QVERIFY(QDir::setCurrent(dir.path()));

        // Works together with ignoreMessage below: each expected warning uses up one ignored
        // message, a further one fails the row here, and an ignored message that never comes fails
        // it too.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^Sound file not used")));
        for (const Placed &p : placed) {
            if (refused(p.put))
                QTest::ignoreMessage(QtWarningMsg,
                                     QRegularExpression(QStringLiteral("^Sound file not used: ")
                                                        + QRegularExpression::escape(
                                                            dir.filePath(sound::cueFileName(p.cue)))
                                                        + QStringLiteral(" .*; playing the game's own ")));
        }

        // Its lines in English, as the test reads them.
        const std::unique_ptr<QTranslator> english = app::gameTranslation(app::Language::English);
        // The translator is passed as a bare pointer, and its owner above outlives the players.
        sound::CuePlayers players(nullptr, 100, app::soundTalk(app::Language::English, english.get()));

        for (const Cue cue : {Cue::Collision, Cue::Erase, Cue::Deflect}) {
            // Starts from the game's own file and changes only for a good one. With a good erase
            // cue and two broken ones, Erase resolves to the temporary directory and the other two
            // to the default.
            QString expected = builtDefault(cue);
            for (const Placed &p : placed)
                if (p.cue == cue && p.put == Put::Good)
                    expected = dir.filePath(sound::cueFileName(cue));
            QCOMPARE(players.source(cue), expected);
        }
    }

    void openPlayClose_data()
    {
        QTest::addColumn<QList<Placed>>("placed");
        QTest::newRow("own files") << QList<Placed>{
            {Cue::Collision, Put::Good}, {Cue::Erase, Put::Good}, {Cue::Deflect, Put::Good}};
        QTest::newRow("empty collision cue") << QList<Placed>{{Cue::Collision, Put::Empty}};
        QTest::newRow("truncated erase header") << QList<Placed>{{Cue::Erase, Put::TruncatedHeader}};
        QTest::newRow("truncated direction-change data") << QList<Placed>{{Cue::Deflect, Put::TruncatedData}};
        // Nobody ever writes to this pipe, so a plain blocking open for reading would wait for
        // ever.
        QTest::newRow("named pipe") << QList<Placed>{{Cue::Erase, Put::Fifo}};
        QTest::newRow("two broken, one good") << QList<Placed>{
            {Cue::Collision, Put::Empty}, {Cue::Erase, Put::Good}, {Cue::Deflect, Put::TruncatedData}};
        QTest::newRow("all broken") << QList<Placed>{
            {Cue::Collision, Put::Empty}, {Cue::Erase, Put::TruncatedHeader}, {Cue::Deflect, Put::Directory}};
    }

    // In a child process, since a stalled player would block this one:
    // open the players, play every cue (one twice in a row), close them.
    // The child must end by itself with status 0, having named each
    // refused file on standard error exactly once.
    void openPlayClose()
    {
        QFETCH(QList<Placed>, placed);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const Placed &p : placed)
            place(QDir(dir.path()), p);

        QProcess child;
        // Set for the child alone; this process stays where it is.
        child.setWorkingDirectory(dir.path());
        // Five cues are asked for, and the count of "played " lines below must change with this
        // list.
        child.start(QStringLiteral(CUE_PLAY),
                    {"--linger", "300", "Collision@0", "Erase@10", "Deflect@20", "Deflect@25", "Collision@30"});
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
        if (!child.waitForFinished(30000)) {
            // Wait again after the kill, so that the child is gone and its last output can be read
            // for the message.
            child.kill();
            child.waitForFinished();
            QFAIL(qPrintable("cue_play did not finish within 30 s; its output:\n"
                             + QString::fromUtf8(child.readAllStandardOutput())
                             + QString::fromUtf8(child.readAllStandardError())));
        }
        // Reading empties the child's buffers, so both texts are kept for the checks and their
        // messages.
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        const QString err = QString::fromUtf8(child.readAllStandardError());
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, qPrintable(err));
        QCOMPARE(out.count(QStringLiteral("played ")), 5);
        // "closed" has to be the last line, so closing is seen to come after all the playing.
        QVERIFY2(out.endsWith(QStringLiteral("closed\n")), qPrintable(out));

        const QStringList warnings =
            err.split(u'\n').filter(QStringLiteral("Sound file not used:"));
        qsizetype refusedCount = 0;
        for (const Placed &p : placed) {
            if (!refused(p.put))
                continue;
            ++refusedCount;
            const QString path = dir.filePath(sound::cueFileName(p.cue));
            // The space after the path keeps it from matching a longer path that begins the same
            // way.
            QCOMPARE(warnings.filter(path + u' ').size(), 1);
        }
        // The loop finds a warning for each refused file; equal totals rule out warnings about
        // anything else. With two broken files and one good, exactly two lines may appear.
        QVERIFY2(warnings.size() == refusedCount, qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TestCuePlayers)
#include "tst_cue_players.moc"
