// pomuru-sim as a user of it sees it: script in, one JSON line per event out.

#include "exam/designer_names.h"
#include "exam/exam_texts.h"
#include "script/event_line.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct SimRun {
    int exitCode = -1;
    QList<QJsonObject> lines;
    QByteArray out;
    QString err;
};

// A simulator that does not start or finish within 30 seconds leaves exitCode at -1, which matches
// neither the 0 nor the 2 the tests expect.
SimRun runSim(const QByteArray &script, const QStringList &args = {})
{
    QProcess p;
    p.start(POMURU_SIM, args);
    p.write(script);
    // Closing the channel gives the simulator its end of input; without it, a reader waiting for
    // more script would run into the timeout.
    p.closeWriteChannel();
    SimRun r;
    if (!p.waitForFinished(30000))
        return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    for (const QByteArray &line : r.out.split('\n')) {
        // The output ends in a newline, so split yields an empty last piece that must not count as
        // an event. A line that is not valid JSON still adds an empty object, which keeps the
        // indices in step.
        if (!line.isEmpty())
            r.lines.append(QJsonDocument::fromJson(line).object());
    }
    return r;
}

// Flattens a mixed array of numbers and booleans. QJsonValue::toInt gives 0 for a boolean, so true
// needs its own branch to become 1.
QList<int> ints(const QJsonValue &v)
{
    QList<int> out;
    for (const QJsonValue &x : v.toArray())
        out.append(x.isBool() ? int(x.toBool()) : x.toInt());
    return out;
}

// A name of the designer's, as the state line has it.
QString designed(std::string_view name)
{
    // The size is passed along because a string_view need not end in a null character.
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// A text of the rules as the dump writes it: the Japanese.
QString japanese(exam::TextId text)
{
    return QString::fromUtf8(exam::sourceText(text));
}

} // namespace

class Simulator : public QObject {
    Q_OBJECT

private slots:
    void printsTheDocumentedKeysAfterEveryEvent();
    void commentsAndBlankLinesAreNotEvents();
    void runDeliversTicksAtTheirEffectiveIntervals();
    void disabledControlsAndStoppedTimersAreIgnoredButDumped();
    void afterQuittingNothingChanges();
    void replaysAPassedLevel();
    void rejectsBadInput_data();
    void rejectsBadInput();
    void missingScriptIsAnError();
    void aScriptFileReplaysAsStandardInputDoes();
};

void Simulator::printsTheDocumentedKeysAfterEveryEvent()
{
    const SimRun r = runSim("click hajime\n");
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.lines.size(), 1);
    const QJsonObject o = r.lines[0];
    // The order of this list matters: a sorted copy checks that no key is missing or extra, and
    // the list itself then checks the printed order.
    const QStringList keys{"windows", "reberu", "yoko1", "tate1", "yoko2", "tate2", "tenmetu", "Image1",
                           "Image3", "Image4", "Image5", "Image6", "Image8", "Image9", "Image11", "Image12",
                           "Shape3", "Shape4", "Timer1", "Timer2", "Timer3", "Timer4", "Timer5", "Command1",
                           "Command2", "Command3", "hajime", "tuduki", "owari", "Text1", "Text2", "msgbox", "cues"};
    QStringList got = o.keys();
    QStringList want = keys;
    got.sort();
    want.sort();
    QCOMPARE(got, want);
    // Keys come in the documented order.
    const QByteArray line = r.out.split('\n').first();
    // QJsonObject does not keep the printed order, so the order is checked on the raw bytes. Each
    // search starts where the previous key was found; a key that is absent or came earlier gives
    // -1, which fails the check. The quotes and colon in the pattern keep Image1 from matching
    // Image11.
    qsizetype at = 0;
    for (const QString &k : keys) {
        const qsizetype next = line.indexOf("\"" + k.toUtf8() + "\":", at);
        QVERIFY2(next >= at, qPrintable(k));
        at = next;
    }
    QCOMPARE(o["windows"].toArray(), QJsonArray{"pomu1"});
    QCOMPARE(o["reberu"].toInt(), 1);
    QCOMPARE(ints(o["Image1"]), (QList<int>{0, 3840, 480, 480, 0}));
    // ints has already turned the flag into 0, so its JSON type needs a check of its own.
    QVERIFY(o["Image1"].toArray()[4].isBool());
    QCOMPARE(o["Shape3"].toInt(), 15);
    QCOMPARE(ints(o["Timer1"]), (QList<int>{0, 1}));
    QCOMPARE(ints(o["Timer4"]), (QList<int>{1, 500}));
    QCOMPARE(o["Command3"].toBool(), true);
    QCOMPARE(o["hajime"].toBool(), false);
    QCOMPARE(o["Text1"].toString(), QString());
    QCOMPARE(o["Text2"].toString(), japanese(exam::TextId::WarmUp));
    QCOMPARE(o["msgbox"].toArray(), QJsonArray{});
    QCOMPARE(o["cues"].toArray(), QJsonArray{});
}

void Simulator::commentsAndBlankLinesAreNotEvents()
{
    // Five lines but two events: a comment, an empty line and a line of spaces print nothing,
    // while a trailing comment and a leading tab do not spoil a click.
    const SimRun r = runSim("# a replay\n\n   \nclick hajime   # start\n\tclick Command3\n");
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.lines.size(), 2);
    QCOMPARE(r.lines[1]["msgbox"].toArray(), QJsonArray{japanese(exam::TextId::Level1Starts)});
}

void Simulator::runDeliversTicksAtTheirEffectiveIntervals()
{
    // Interval 1 runs at 64 ticks a second; 500 ms at two a second.
    const SimRun r = runSim("click hajime\nrun 1000\nclick Command3\nrun 1000\n");
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.lines[1]["tenmetu"].toInt(), 0); // two blinks: open, closed
    QCOMPARE(r.lines[3]["Shape3"].toInt(), 2500);
    // After the second run of 1000 ms the expected value is (64 - 49) * 4 = 60, so one tick more
    // or less would show as a difference of 4.
    QCOMPARE(r.lines[3]["Shape4"].toInt(), (64 - 49) * 4);
    QCOMPARE(ints(r.lines[3]["Image1"]).mid(0, 2), (QList<int>{2200, 2440}));

    // The clock carries over between runs: 999 ms then 1 ms makes the 64th tick.
    const SimRun split = runSim("click hajime\nclick Command3\nrun 999\nrun 1\n");
    QCOMPARE(split.lines[2]["Shape3"].toInt(), 2500);
    QCOMPARE(split.lines[2]["Shape4"].toInt(), (63 - 49) * 4);
    QCOMPARE(split.lines[3]["Shape4"].toInt(), (64 - 49) * 4);
}

void Simulator::disabledControlsAndStoppedTimersAreIgnoredButDumped()
{
    // Without a click on hajime first, reberu stays 0 and none of these four events takes effect,
    // yet each still prints its line.
    const SimRun r = runSim("click Command3\ntick Timer1\nclick Command2\nclick tuduki\n");
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.lines.size(), 4);
    for (const QJsonObject &o : r.lines) {
        QCOMPARE(o["reberu"].toInt(), 0);
        QCOMPARE(ints(o["Image1"]), (QList<int>{0, 3840, 480, 480, 0}));
        QCOMPARE(o["msgbox"].toArray(), QJsonArray{});
    }
}

void Simulator::afterQuittingNothingChanges()
{
    const SimRun r = runSim("click hajime\nclick Command3\nrun 200\nclick owari\nrun 5000\nclick hajime\n");
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.lines.size(), 6);
    QCOMPARE(r.lines[3]["windows"].toArray(), QJsonArray{});
    QCOMPARE(r.lines[5]["windows"].toArray(), QJsonArray{});
    QCOMPARE(r.lines[5]["Image1"], r.lines[2]["Image1"]);
    QCOMPARE(r.lines[5]["reberu"], r.lines[2]["reberu"]);
}

void Simulator::replaysAPassedLevel()
{
    QFile file(POMURU_TEST_DATA "/pass_level1.txt");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const SimRun r = runSim(file.readAll());
    QCOMPARE(r.exitCode, 0);
    const QJsonObject last = r.lines.last();
    QCOMPARE(last["msgbox"].toArray(), QJsonArray{japanese(exam::TextId::EraseDone)});
    // The last line holds the Erase cue alone although an earlier one must hold Deflect, so the
    // cues do not pile up from event to event.
    QCOMPARE(last["cues"].toArray(), QJsonArray{designed(exam::designerName(exam::Cue::Erase))});
    QCOMPARE(last["reberu"].toInt(), 2);
    QCOMPARE(last["Text2"].toString(), japanese(exam::TextId::Level1Passed));
    QCOMPARE(last["Image4"].toArray()[4].toBool(), false);
    // Counts the lines with a Deflect cue, not the cues: contains adds 1 at most for each line.
    int deflects = 0;
    for (const QJsonObject &o : r.lines)
        deflects += o["cues"].toArray().contains(designed(exam::designerName(exam::Cue::Deflect)));
    QVERIFY(deflects > 0);
}

void Simulator::rejectsBadInput_data()
{
    QTest::addColumn<QByteArray>("script");
    // Lines are counted from 1 and include blanks and comments: in the Timer6 row the bad event is
    // the third line, though it is the first event.
    QTest::addColumn<int>("badLine");
    QTest::addColumn<QString>("echo");
    QTest::addColumn<int>("printedBefore");
    // The good first line has printed its state before the second is refused, hence 1; the click
    // after the bad line must print nothing.
    QTest::newRow("unknown event") << QByteArray("click hajime\njump Command1\nclick tuduki\n") << 2 << "jump Command1" << 1;
    QTest::newRow("unknown control") << QByteArray("click Command4\n") << 1 << "click Command4" << 0;
    QTest::newRow("unknown timer") << QByteArray("\n# note\ntick Timer6\n") << 3 << "tick Timer6" << 0;
    QTest::newRow("negative run") << QByteArray("run -5\n") << 1 << "run -5" << 0;
    QTest::newRow("run not a number") << QByteArray("run 10ms\n") << 1 << "run 10ms" << 0;
    QTest::newRow("extra word") << QByteArray("click hajime now\n") << 1 << "click hajime now" << 0;
    QTest::newRow("lower case") << QByteArray("click command1\n") << 1 << "click command1" << 0;
}

void Simulator::rejectsBadInput()
{
    QFETCH(QByteArray, script);
    QFETCH(int, badLine);
    QFETCH(QString, echo);
    QFETCH(int, printedBefore);
    const SimRun r = runSim(script);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(QString("line %1").arg(badLine)), qPrintable(r.err));
    QVERIFY2(r.err.contains(echo), qPrintable(r.err));
    // Events before the bad line keep their output, and the script stops there.
    QCOMPARE(r.lines.size(), printedBefore);
}

void Simulator::missingScriptIsAnError()
{
    QTemporaryDir dir;
    // The directory is new and empty, so the named file cannot exist.
    const SimRun r = runSim({}, {dir.filePath("no-such-script.txt")});
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.err.contains("no-such-script.txt"));
    QVERIFY(r.lines.isEmpty());
}

// Catches a script read otherwise from a file than from standard input: a
// long one, past any buffer either reader fills.
void Simulator::aScriptFileReplaysAsStandardInputDoes()
{
    QByteArray script = "click hajime\n";
    for (int i = 0; i < 2000; ++i) {
        script += "click Command3\nrun 37\nclick Command1\nrun 111\nclick Command2\n";
        // True for 40 values of i, so the script has 1 + 2000 * 5 + 40 * 2 = 10081 events, just
        // over the 10000 checked below, in about 121 kB.
        if (i % 50 == 0)
            script += "click tuduki\nclick hajime\n";
    }
    QTemporaryDir dir;
    QFile file(dir.filePath("script.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(script);
    // Closing flushes the buffered text to disk before the simulator opens the file.
    file.close();
    const SimRun a = runSim({}, {file.fileName()});
    const SimRun b = runSim(script);
    QCOMPARE(a.exitCode, 0);
    QVERIFY(a.lines.size() > 10000);
    QVERIFY(a.out == b.out);
}

// Builds a main without a GUI application, so no display is needed. The moc include below is
// required because the Q_OBJECT class lives in this source file.
QTEST_GUILESS_MAIN(Simulator)
#include "tst_simulator.moc"
