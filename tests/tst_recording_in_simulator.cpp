// A recording is a script for pomuru-sim: given one, the simulator plays
// exactly its clicks and ticks and passes over the rest, so its states are
// byte for byte those of the bare script.

#include "exam/designer_names.h"
#include "record/recording_reader.h"
#include "record/recording_writer.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

using exam::Control;
using exam::TimerId;
using record::EntryKind;
using record::RecordedEntry;

struct SimRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

SimRun runSim(const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    p.start(POMURU_SIM, args);
    p.write(input);
    p.closeWriteChannel();
    SimRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Level 1 begun and played for a while: the ball's timer at 64 Hz, the
// player steering now and then, boxes answered, a pause in the middle,
// the blink timer, and the player quitting at the end.
std::vector<RecordedEntry> aPlay()
{
    std::vector<RecordedEntry> play;
    std::int64_t us = 1'250'000;
    play.push_back(RecordedEntry::click(Control::StartOver, us));
    play.push_back(RecordedEntry::click(Control::Confirm, us += 900'000));
    play.push_back(RecordedEntry::note(EntryKind::Answer, us += 1'700'000));
    for (int i = 0; i < 400; ++i) {
        us += 15'625;
        play.push_back(RecordedEntry::tick(TimerId::Ball1, us));
        if (i % 32 == 0)
            play.push_back(RecordedEntry::tick(TimerId::Examiner, us));
        if (i % 23 == 5)
            play.push_back(RecordedEntry::click(i % 2 ? Control::Deflect : Control::Erase, us + 3'000));
        if (i % 97 == 50)
            play.push_back(RecordedEntry::note(EntryKind::Answer, us + 9'000));
        if (i == 200) {
            play.push_back(RecordedEntry::note(EntryKind::Pause, us += 4'000));
            play.push_back(RecordedEntry::note(EntryKind::Resume, us += 3'000'000));
        }
    }
    play.push_back(RecordedEntry::click(Control::Quit, us += 500'000));
    play.push_back(RecordedEntry::note(EntryKind::End, us + 20'000));
    return play;
}

// The clicks and ticks alone, as one writes a script by hand.
QByteArray bareScript(const std::vector<RecordedEntry> &play)
{
    QByteArray script;
    for (const RecordedEntry &e : play) {
        const std::string_view name =
            e.kind == EntryKind::Click ? exam::designerName(e.control) : exam::designerName(e.timer);
        if (e.kind == EntryKind::Click)
            script += "click " + QByteArray(name.data(), qsizetype(name.size())) + '\n';
        else if (e.kind == EntryKind::Tick)
            script += "tick " + QByteArray(name.data(), qsizetype(name.size())) + '\n';
    }
    return script;
}

} // namespace

class RecordingInSimulator : public QObject {
    Q_OBJECT

private slots:
    void playsTheClicksAndTicksOnly_data();
    void playsTheClicksAndTicksOnly();
};

void RecordingInSimulator::playsTheClicksAndTicksOnly_data()
{
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<bool>("blankLines");
    QTest::newRow("as the game writes it") << "\n" << false;
    QTest::newRow("with CR LF line ends") << "\r\n" << false;
    QTest::newRow("with blank lines between") << "\n" << true;
}

void RecordingInSimulator::playsTheClicksAndTicksOnly()
{
    QFETCH(QString, lineEnd);
    QFETCH(bool, blankLines);

    const std::vector<RecordedEntry> play = aPlay();
    const std::optional<std::string> written = record::writeRecording(play);
    QVERIFY(written);
    QByteArray recording;
    for (const QByteArray &line : QByteArray::fromStdString(*written).split('\n')) {
        if (line.isEmpty())
            continue;
        recording += line + lineEnd.toLatin1();
        if (blankLines)
            recording += "  \n";
    }
    // The game reads it back as it was played.
    const record::ReadResult read = record::readRecording(std::string_view(recording.constData(), recording.size()));
    QVERIFY2(!read.error, read.error ? read.error->reason.c_str() : "");
    QCOMPARE(read.entries.size(), play.size());

    QTemporaryDir dir;
    QFile file(dir.filePath("play.pomuru-recording"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(recording), recording.size());
    file.close();

    const SimRun fromRecording = runSim({file.fileName()});
    const QByteArray script = bareScript(play);
    const SimRun fromScript = runSim({}, script);
    QCOMPARE(fromRecording.exitCode, 0);
    QCOMPARE(fromScript.exitCode, 0);
    QCOMPARE(fromRecording.err, QByteArray());

    // One state a click or tick, and the play did move things.
    const QList<QByteArray> states = fromScript.out.split('\n');
    QCOMPARE(states.size() - 1, script.count('\n'));
    QVERIFY(QSet<QByteArray>(states.begin(), states.end()).size() > 50);

    QVERIFY(fromRecording.out == fromScript.out);
}

QTEST_GUILESS_MAIN(RecordingInSimulator)
#include "tst_recording_in_simulator.moc"
