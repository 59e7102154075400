// Long seeded random plays against the rules, checking after every event
// what must always hold, whatever the player does and however the timers
// interleave.

#include "sim/play_invariants.h"
#include "exam/exam_session.h"
#include "tests/exam_fixture.h"

#include <QTest>

#include <random>

using exam::Control;
using exam::TimerId;

namespace {

struct Episode {
    CountingHost host;
    exam::VirtualClock clock;
    exam::ExamSession exam{host, clock};
    sim::PlayInvariants invariants;
    Episode() { host.banner = &exam.state().failureBanner; }
};

} // namespace

class RandomPlay : public QObject {
    Q_OBJECT

private slots:
    void invariantsHoldOverLongPlays_data();
    void invariantsHoldOverLongPlays();
};

void RandomPlay::invariantsHoldOverLongPlays_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("events");
    QTest::newRow("seed 1") << 1u << 400000;
    QTest::newRow("seed 20261213") << 20261213u << 400000;
}

void RandomPlay::invariantsHoldOverLongPlays()
{
    QFETCH(unsigned, seed);
    QFETCH(int, events);

    std::mt19937 rng(seed);
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };

    auto episode = std::make_unique<Episode>();
    int graduations = 0, failures = 0, quits = 0, highestLevel = 0;

    for (int i = 0; i < events; ++i) {
        Episode &e = *episode;
        const exam::ExamState &s = e.exam.state();
        e.host.clearAll();
        bool armed = false;

        // A player who mostly does the sensible thing, with some noise:
        // deflects a ball about to step into the examinee's zone, erases
        // when it can, retries after a failure.
        const auto nextStepHits = [](const exam::Image &ball, exam::Sideways sideways,
                                     exam::Vertical vertical) {
            const int left = ball.left + (sideways == exam::Sideways::Left ? -100 : 100);
            const int top = ball.top + (vertical == exam::Vertical::Down ? 100 : -100);
            return left > 1500 && left < 2600 && top > 3000;
        };
        const bool danger =
            (s.timers[TimerId::Ball1].enabled && nextStepHits(s.ball1, s.ball1Sideways, s.ball1Vertical))
            || (s.timers[TimerId::Ball2].enabled && nextStepHits(s.ball2, s.ball2Sideways, s.ball2Vertical));
        const bool failed = s.retry.enabled && !s.confirm.enabled && !s.timers[TimerId::Ball1].enabled;
        if (s.timers[TimerId::Ball1].enabled && s.delGauge.width < 2504 && chance(1) && chance(40)) {
            // A shortcut to a full DEL gauge, so that every level gets
            // played often: it keeps the gauge on its steps and in range.
            e.exam.mutableState().delGauge.width = 2504;
        } else if (danger && s.pkGauge.width >= 2500 && chance(99)) {
            e.exam.click(Control::Deflect);
        } else if (failed && chance(30)) {
            e.exam.click(chance(97) ? Control::Retry : Control::StartOver);
        } else if (s.confirm.enabled && chance(30)) {
            e.exam.click(Control::Confirm);
            armed = true;
        } else if (s.delGauge.width > 2500 && chance(20)) {
            e.exam.click(Control::Erase);
        } else if (s.pkGauge.width >= 2500 && chance(8)) {
            e.exam.click(Control::Deflect);
        } else if (chance(3)) {
            const Control c = exam::kControls[pick(int(exam::kControls.size()))];
            if (c == Control::Quit && !(chance(2) && chance(10)))
                continue;
            armed = e.exam.click(c) && c == Control::Confirm;
        } else if (chance(5)) {
            const TimerId t = exam::kTimers[pick(int(exam::kTimers.size()))];
            const exam::ExamState before = s;
            if (!e.exam.tick(t))
                QVERIFY2(before == s, "a stopped timer's tick changed the state");
        } else {
            // One ball tick at a time in play, longer waits otherwise.
            exam::runFor(e.exam, e.clock, s.timers[TimerId::Ball1].enabled && !chance(1) ? 15 : 1 + pick(400));
        }

        if (e.exam.unloaded()) {
            if (e.host.windows.empty())
                ++quits;
            else
                ++graduations;
            episode = std::make_unique<Episode>();
            continue;
        }

        const int failuresBefore = e.invariants.failures();
        const std::string_view broken = e.invariants.check(s, armed, int(e.host.bannerTops.size()),
                                                           e.exam.droppedTicks());
        QVERIFY2(broken.empty(), std::string(broken).c_str());
        failures += e.invariants.failures() - failuresBefore;
        highestLevel = std::max<int>(highestLevel, s.level);
    }

    // The random player has to get through the whole examination for the
    // invariants above to have been checked in every level.
    qInfo("graduations %d, failures %d, quits %d", graduations, failures, quits);
    QCOMPARE(highestLevel, 7);
    QVERIFY(graduations > 0);
    QVERIFY(failures > 10);
}

QTEST_APPLESS_MAIN(RandomPlay)
#include "tst_random_play.moc"
