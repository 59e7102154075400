// The replayer's policy, on a virtual clock with a host that answers later
// (the window's way): when an entry is due, what waits for a handler, how an
// answer, the close box, a pause and the viewer's hold play back.

#include "record/replayer.h"
#include "tests/later_host.h"

#include <QTest>

using exam::Control;
using exam::TimerId;
using record::EntryKind;
using record::RecordedEntry;
using Step = record::Replayer::Step;

namespace {

// The session as target, with what the replay asked of it written down.
struct TallyTarget final : record::ReplayTarget {
    explicit TallyTarget(exam::ExamSession &session) : direct(session) {}
    void replayClick(Control c) override { asked.push_back("click"), direct.replayClick(c); }
    void replayTick(TimerId t) override { asked.push_back("tick"), direct.replayTick(t); }
    void replayAnswer() override { asked.push_back("answer"), direct.replayAnswer(); }
    void replayPause() override { asked.push_back("pause"), direct.replayPause(); }
    void replayResume() override { asked.push_back("resume"), direct.replayResume(); }
    void replayClose() override { asked.push_back("close"), direct.replayClose(); }
    record::SessionTarget direct;
    std::vector<std::string> asked;
};

struct Replay {
    LaterSession game{1};
    TallyTarget target{game.play()};
    std::optional<record::Replayer> replayer;

    // The recording's clock starts at 1 s on the session's.
    explicit Replay(std::vector<RecordedEntry> entries)
    {
        game.clock.set(1'000'000);
        replayer.emplace(game.play(), target, std::move(entries), game.clock.nowUs());
    }
    Step at(std::int64_t us)
    {
        game.clock.set(us);
        return replayer->playDue(us);
    }
};

} // namespace

class ReplayerPolicy : public QObject {
    Q_OBJECT

private slots:
    void anEntryIsDueAtItsRecordedTime();
    void aClickWaitsForTheHandler_data();
    void aClickWaitsForTheHandler();
    void quitDuringAHandlerIsTheCloseBox();
    void anAnswerClosesTheOpenBox();
    void anAnswerBeforeItsBoxWaitsAndAfterItIsSatisfied();
    void aPauseWaitsForTheHandler();
    void aHeldReplayShiftsItsOrigin();
};

void ReplayerPolicy::anEntryIsDueAtItsRecordedTime()
{
    Replay r({RecordedEntry::click(Control::Confirm, 250'000), RecordedEntry::note(EntryKind::End, 900'000)});
    QCOMPARE(r.replayer->nextDueUs(), 1'250'000);
    QCOMPARE(r.at(1'249'999), Step::Early);
    QVERIFY(r.target.asked.empty());
    QCOMPARE(r.at(1'250'000), Step::Played);
    QVERIFY(r.game.play().boxOpen());
    QCOMPARE(r.replayer->nextDueUs(), 1'900'000);
    QCOMPARE(r.at(1'900'000), Step::Played);
    QVERIFY(r.replayer->over());
    QCOMPARE(r.at(5'000'000), Step::Over);
    QCOMPARE(r.replayer->nextDueUs(), std::nullopt);
}

void ReplayerPolicy::aClickWaitsForTheHandler_data()
{
    QTest::addColumn<bool>("tick");
    QTest::newRow("a click") << false;
    QTest::newRow("a tick") << true;
}

void ReplayerPolicy::aClickWaitsForTheHandler()
{
    QFETCH(bool, tick);
    const RecordedEntry event = tick ? RecordedEntry::tick(TimerId::Ball1, 10) : RecordedEntry::click(Control::Deflect, 10);
    Replay r({RecordedEntry::click(Control::Confirm, 0), event});
    QCOMPARE(r.at(1'000'000), Step::Played); // the box opens, the handler waits
    QCOMPARE(r.at(1'000'010), Step::Busy);
    QCOMPARE(r.at(1'500'000), Step::Busy);
    QCOMPARE(r.target.asked.size(), std::size_t(1));
    r.game.play().waitOver(); // the box answered: the level in play
    QCOMPARE(r.at(1'500'000), Step::Played);
    QCOMPARE(r.target.asked.back(), std::string(tick ? "tick" : "click"));
}

void ReplayerPolicy::quitDuringAHandlerIsTheCloseBox()
{
    Replay r({RecordedEntry::click(Control::Confirm, 0), RecordedEntry::click(Control::Quit, 10)});
    r.at(1'000'000);
    QCOMPARE(r.at(1'000'010), Step::Played);
    QCOMPARE(r.target.asked.back(), std::string("close"));
    QVERIFY(r.game.play().unloaded());
    QVERIFY(!r.game.play().waiting());
}

void ReplayerPolicy::anAnswerClosesTheOpenBox()
{
    Replay r({RecordedEntry::click(Control::Confirm, 0), RecordedEntry::note(EntryKind::Answer, 700'000)});
    r.at(1'000'000);
    QCOMPARE(r.at(1'700'000), Step::Played);
    QCOMPARE(r.target.asked.back(), std::string("answer"));
    QVERIFY(!r.game.play().waiting());
    QVERIFY(r.game.play().timers().running(TimerId::Ball1));
}

void ReplayerPolicy::anAnswerBeforeItsBoxWaitsAndAfterItIsSatisfied()
{
    // The erase's box comes after its steps: the answer waits for them.
    Replay r({RecordedEntry::note(EntryKind::Answer, 0), RecordedEntry::note(EntryKind::Answer, 10)});
    r.game.armLevel();
    r.game.state().delGauge.width = 2512;
    r.game.play().click(Control::Erase);
    QCOMPARE(r.at(1'000'000), Step::Busy); // a step on screen, no box yet
    r.game.showStepsUntilBox();
    QCOMPARE(r.at(1'000'000), Step::Played);
    QVERIFY(!r.game.play().waiting());
    // A box answered already (the player's watcher, or at once): nothing to do.
    QCOMPARE(r.at(1'000'010), Step::Played);
    QCOMPARE(r.target.asked, (std::vector<std::string>{"answer"}));
}

void ReplayerPolicy::aPauseWaitsForTheHandler()
{
    Replay r({RecordedEntry::click(Control::Confirm, 0), RecordedEntry::note(EntryKind::Pause, 10),
              RecordedEntry::note(EntryKind::Resume, 20)});
    r.at(1'000'000);
    QCOMPARE(r.at(1'000'010), Step::Busy);
    r.game.play().waitOver();
    QCOMPARE(r.at(1'000'010), Step::Played);
    QVERIFY(r.game.play().paused());
    QCOMPARE(r.at(1'000'020), Step::Played);
    QVERIFY(!r.game.play().paused());
    QCOMPARE(r.target.asked, (std::vector<std::string>{"click", "pause", "resume"}));
}

void ReplayerPolicy::aHeldReplayShiftsItsOrigin()
{
    Replay r({RecordedEntry::click(Control::Confirm, 500'000), RecordedEntry::note(EntryKind::End, 800'000)});
    r.game.clock.set(1'200'000);
    r.replayer->hold(1'200'000);
    QVERIFY(r.replayer->held());
    QCOMPARE(r.replayer->nextDueUs(), std::nullopt);
    QCOMPARE(r.at(3'000'000), Step::Held);
    QVERIFY(r.target.asked.empty());
    r.replayer->release(4'200'000); // held for 3 s
    QCOMPARE(r.replayer->nextDueUs(), 4'500'000);
    QCOMPARE(r.at(4'499'999), Step::Early);
    QCOMPARE(r.at(4'500'000), Step::Played);
    QCOMPARE(r.replayer->nextDueUs(), 4'800'000);
}

QTEST_APPLESS_MAIN(ReplayerPolicy)
#include "tst_replayer.moc"
