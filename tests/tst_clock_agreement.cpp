// The examination window and pomuru-sim tell the same story: the window,
// driven through its controls on a virtual clock, and the simulator, given
// the same script, dump the same state after every event, line for line.
// Both run the rules' one timer schedule; this checks that the window keeps
// to it (what restarts a count, the order of ticks due together, message
// boxes that hold the clock) and that nothing else in the window changes
// the state.

#include "app/windows/exam_text.h"
#include "script/event_line.h"
#include "script/state_line.h"
#include "tests/app_test_support.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

#include <random>
#include <sstream>

namespace {

QByteArray simulate(const QByteArray &script)
{
    QProcess sim;
    sim.start(QStringLiteral(POMURU_SIM));
    sim.write(script);
    sim.closeWriteChannel();
    if (!sim.waitForFinished(60000) || sim.exitCode() != 0)
        return "pomuru-sim failed: " + sim.readAllStandardError();
    return sim.readAllStandardOutput();
}

// A player with no plan: mostly time passing and 屈折, now and then any
// other control or a tick out of turn. 終わりにする is left out so that the
// play goes on to the end.
QByteArray randomScript(unsigned seed, int events)
{
    std::mt19937 random(seed);
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    static const char *const kRuns[] = {"1", "15", "16", "17", "31", "100", "250", "1000", "4000"};
    using exam::Control;
    static constexpr Control kClicks[] = {Control::Deflect, Control::Deflect, Control::Deflect, Control::Erase,
                                          Control::Confirm, Control::Confirm, Control::StartOver, Control::Retry};
    QByteArray script = "click hajime\nclick Command3\n";
    for (int i = 0; i < events; ++i) {
        const int kind = pick(20);
        if (kind < 10)
            script += QByteArray("run ") + kRuns[pick(9)] + '\n';
        else if (kind < 19)
            script += QByteArray("click ") + exam::designerName(kClicks[pick(8)]).data() + '\n';
        else
            script += QByteArray("tick Timer") + QByteArray::number(1 + pick(5)) + '\n';
    }
    return script;
}

// The script with a pause of one of `lengths` after every `every`-th line
// (of the `run` lines alone, with `afterRunsOnly`).
QByteArray withPauses(const QByteArray &script, int every, const QList<int> &lengths, bool afterRunsOnly = false)
{
    QByteArray out;
    int n = 0;
    for (const QByteArray &line : script.split('\n')) {
        if (line.isEmpty())
            continue;
        out += line + '\n';
        if (afterRunsOnly && !line.startsWith("run "))
            continue;
        if (++n % every == 0)
            out += "pause " + QByteArray::number(lengths[(n / every) % lengths.size()]) + '\n';
    }
    return out;
}

// The script without its pauses.
QByteArray withoutPauses(const QByteArray &script)
{
    QByteArray out;
    for (const QByteArray &line : script.split('\n'))
        if (!line.startsWith("pause ") && !line.isEmpty())
            out += line + '\n';
    return out;
}

// The dump without the lines of pause events.
QByteArray dropPauseLines(const QByteArray &script, const QByteArray &dump)
{
    const QList<QByteArray> events = script.split('\n');
    const QList<QByteArray> states = dump.split('\n');
    QByteArray out;
    int state = 0;
    for (const QByteArray &event : events) {
        const qsizetype hash = event.indexOf('#');
        const QByteArray bare = (hash < 0 ? event : event.left(hash)).trimmed();
        if (bare.isEmpty())
            continue;
        if (!bare.startsWith("pause "))
            out += states.value(state) + '\n';
        ++state;
    }
    return out;
}

// The text of the rules a box of the window showed; nothing for a box the
// rules did not ask for.
std::optional<exam::TextId> boxText(const QString &shown)
{
    for (std::size_t i = 0; i < exam::kTextCount; ++i) {
        const auto id = static_cast<exam::TextId>(i);
        if (app::examText(id) == shown)
            return id;
    }
    return std::nullopt;
}

// The window under test, and the dump of what it did after each event, in
// the simulator's own words.
class WindowRun {
public:
    explicit WindowRun(std::int64_t boxOpenMs)
    {
        exam.window->show();
        exam.messages.whileOpen = [this, boxOpenMs](const QString &) { exam.clock->passWithBoxOpen(boxOpenMs); };
    }

    void apply(const script::Event &event)
    {
        std::visit([this](const auto &e) { deliver(e); }, event);
        dump();
    }

    std::string out;

private:
    void deliver(const script::ClickEvent &e)
    {
        if (!exam.window)
            return;
        switch (e.control) {
        case exam::Control::Deflect:
        case exam::Control::Erase:
        case exam::Control::Confirm: exam.clickButton(e.control); break;
        case exam::Control::StartOver:
        case exam::Control::Retry:
        case exam::Control::Quit: exam.chooseMenu(e.control); break;
        }
    }
    void deliver(const script::TickEvent &e)
    {
        if (exam.window)
            exam.tick(e.timer);
    }
    void deliver(const script::RunEvent &e)
    {
        if (exam.window)
            exam.advance(e.ms);
    }
    // The player's pause key, the time away, the key again; outside play
    // the key does nothing and the time runs on.
    void deliver(const script::PauseEvent &e)
    {
        if (!exam.window)
            return;
        QTest::keyClick(exam.window, Qt::Key_P);
        exam.advance(e.ms);
        if (exam.window && exam.window->paused())
            QTest::keyClick(exam.window, Qt::Key_P);
    }

    void dump()
    {
        exam::RecordingHost seen;
        if (exam.window && exam.window->isVisible()) {
            last = exam.state();
        } else {
            seen.windows.clear(); // unloaded by 終わりにする
        }
        for (const QString &text : std::as_const(exam.messages.shown)) {
            if (const std::optional<exam::TextId> id = boxText(text))
                seen.messages.push_back(*id);
            else
                out += "a box the rules did not ask for: " + text.toStdString() + '\n';
        }
        seen.cues = exam.cueLog.cues;
        exam.messages.shown.clear();
        exam.cueLog.cues.clear();
        script::appendStateLine(out, last, seen);
    }

    apptest::ExamWindow exam;
    exam::ExamState last;
};

} // namespace

class ClockAgreement : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { apptest::setUpApplication(); }
    void windowAndSimulatorDumpTheSame_data();
    void windowAndSimulatorDumpTheSame();
    void pausesChangeNoOutcome_data();
    void pausesChangeNoOutcome();
};

void ClockAgreement::windowAndSimulatorDumpTheSame_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<qint64>("boxOpenMs"); // how long each message box stays open

    QFile passLevel1(QStringLiteral(POMURU_TEST_DATA "/pass_level1.txt"));
    QFile retries(QStringLiteral(POMURU_TEST_DATA "/retries_in_play.txt"));
    QVERIFY(passLevel1.open(QIODevice::ReadOnly));
    QVERIFY(retries.open(QIODevice::ReadOnly));
    // Level 1 passed, then level 2 started and played without a plan until
    // it fails.
    const QByteArray levelTwo = passLevel1.readAll() + "click Command3\nrun 1000\nclick Command1\nrun 30000\n";
    const QByteArray retriesInPlay = retries.readAll();

    // A level lost with nobody deflecting: ticks one at a time, so that
    // pauses fall on every tick, the one before the hit and the last.
    QByteArray levelLost = "click hajime\nclick Command3\n";
    for (int i = 0; i < 300; ++i)
        levelLost += "run 16\n";
    const QList<int> lengths{1, 16, 40, 3000};

    for (const qint64 boxOpenMs : {0LL, 2500LL}) {
        const QByteArray pausedBoxes = " / boxes open " + QByteArray::number(boxOpenMs) + " ms";
        QTest::newRow("level 1 passed, paused at every event" + pausedBoxes)
            << withPauses(levelTwo, 1, lengths) << boxOpenMs;
        QTest::newRow("level 1 lost, paused at every tick" + pausedBoxes) << withPauses(levelLost, 1, lengths)
                                                                            << boxOpenMs;
        QTest::newRow("random player 4, paused now and then" + pausedBoxes)
            << withPauses(randomScript(4, 400), 7, lengths) << boxOpenMs;
    }

    for (const qint64 boxOpenMs : {0LL, 2500LL}) {
        const QByteArray boxes = " / boxes open " + QByteArray::number(boxOpenMs) + " ms";
        QTest::newRow("level 1 passed, level 2 failed" + boxes) << levelTwo << boxOpenMs;
        QTest::newRow("retries during play" + boxes) << retriesInPlay << boxOpenMs;
        for (const unsigned seed : {1u, 2u, 3u})
            QTest::newRow("random player " + QByteArray::number(seed) + boxes)
                << randomScript(seed, 400) << boxOpenMs;
    }
}

void ClockAgreement::windowAndSimulatorDumpTheSame()
{
    QFETCH(QByteArray, script);
    QFETCH(qint64, boxOpenMs);

    const QByteArray simulated = simulate(script);
    QVERIFY2(!simulated.startsWith("pomuru-sim failed"), simulated.constData());

    WindowRun window(boxOpenMs);
    std::istringstream lines(script.toStdString());
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::optional<script::ScriptError> error;
        if (const std::optional<script::Event> event = script::parseLine(line, number, error))
            window.apply(*event);
        QVERIFY(!error);
    }

    const QList<QByteArray> want = simulated.split('\n');
    const QList<QByteArray> got = QByteArray::fromStdString(window.out).split('\n');
    for (qsizetype i = 0; i < std::min(want.size(), got.size()); ++i)
        QVERIFY2(got[i] == want[i], qPrintable(QStringLiteral("event %1\n window: %2\n    sim: %3")
                                                   .arg(i + 1)
                                                   .arg(QString::fromUtf8(got[i]), QString::fromUtf8(want[i]))));
    QCOMPARE(got.size(), want.size());
}

// A play with pauses ends as the same play without them, event for event.
// The pauses fall while time passes in play (after `run` lines; a pause key
// outside play does nothing, and the time then runs as without it).
void ClockAgreement::pausesChangeNoOutcome_data()
{
    QTest::addColumn<QByteArray>("script");
    QFile passLevel1(QStringLiteral(POMURU_TEST_DATA "/pass_level1.txt"));
    QVERIFY(passLevel1.open(QIODevice::ReadOnly));
    const QByteArray levelTwo = passLevel1.readAll() + "click Command3\nrun 1000\nclick Command1\nrun 30000\n";
    QByteArray levelLost = "click hajime\nclick Command3\n";
    for (int i = 0; i < 300; ++i)
        levelLost += "run 16\n";
    for (const int every : {1, 3, 11}) {
        const QList<int> lengths{1, 15, 16, 17, 250, 3000, 60000};
        QTest::addRow("level 1 passed, level 2 lost, a pause every %d runs", every)
            << withPauses(levelTwo, every, lengths, true);
        QTest::addRow("level 1 lost, a pause every %d ticks", every) << withPauses(levelLost, every, lengths, true);
    }
}

void ClockAgreement::pausesChangeNoOutcome()
{
    QFETCH(QByteArray, script);
    const QByteArray paused = simulate(script);
    const QByteArray unpaused = simulate(withoutPauses(script));
    QVERIFY2(!paused.startsWith("pomuru-sim failed"), paused.constData());
    QVERIFY(script.contains("pause "));
    QCOMPARE(dropPauseLines(script, paused), unpaused);
}

QTEST_MAIN(ClockAgreement)
#include "tst_clock_agreement.moc"
