#pragma once
// Plays a recording back into an examination session: each entry at its
// time on the recorded game's clock, counted from where the replay began on
// the session's clock, with the time the replay was held taken out.
//
// What the recorded player did comes again as it came then:
//  - A click or a tick that falls due while a handler still runs or waits
//    (an effect on screen, a box) waits for it; 終わりにする in the middle of
//    a handler is the close box, as the game recorded it.
//  - The player's answer closes the box that is open; when there is none,
//    the box is yet to come (wait for the handler), or was answered already.
//  - A pause waits for the handler, as the player's pause did; the resume
//    and the end come when they come.
// Nothing here reads a clock: whoever drives the replay says what time it
// is, and wakes it when nextDueUs() says (or soon after a Busy).
//
// The pace (record/replay_pace.h) says when an entry falls due: as
// recorded (the simulator's), or at the watcher's speed with the waits for
// the player shortened (the game's). Whichever, every entry is played, in
// order, and only once the handler before it is done: a faster pace only
// brings them sooner.

#include "exam/exam_session.h"
#include "record/recording.h"
#include "record/replay_pace.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace record {

// What a replay does to the game beyond asking the session: the window
// plays a click with its screen following it and closes its own box.
class ReplayTarget {
public:
    virtual ~ReplayTarget() = default;
    virtual void replayClick(exam::Control control) = 0;
    virtual void replayTick(exam::TimerId timer) = 0;
    virtual void replayAnswer() = 0; // the open box, answered as the player answered it
    virtual void replayPause() = 0;
    virtual void replayResume() = 0;
    virtual void replayClose() = 0; // the close box
};

// The session itself as the target, where boxes and effects end as the
// host says: the simulator's, and the tests'.
class SessionTarget final : public ReplayTarget {
public:
    explicit SessionTarget(exam::ExamSession &session) : session(session) {}
    void replayClick(exam::Control control) override { session.click(control); }
    void replayTick(exam::TimerId timer) override { session.tick(timer); }
    void replayAnswer() override { session.waitOver(); }
    void replayPause() override { session.pause(); }
    void replayResume() override { session.resume(); }
    void replayClose() override { session.close(); }

private:
    exam::ExamSession &session;
};

class Replayer {
public:
    enum class Step {
        Played, // the next entry was played
        Early,  // the next entry is not due yet
        Busy,   // it is due, and waits for the handler that runs or waits
        Held,   // the replay is held
        Over,   // every entry has been played
    };

    // The recording's clock starts at originUs on the session's, and runs
    // as recorded.
    Replayer(const exam::ExamSession &session, ReplayTarget &target, std::vector<RecordedEntry> entries,
             std::int64_t originUs);
    // At `pace`, which starts the recording's clock.
    Replayer(const exam::ExamSession &session, ReplayTarget &target, std::vector<RecordedEntry> entries,
             ReplayPace pace);

    bool over() const { return at >= entries.size(); }
    bool held() const { return currentPace.held(); }
    // The entry to be played next; null once over.
    const RecordedEntry *next() const { return over() ? nullptr : &entries[at]; }
    // When it falls due on the session's clock; nothing when over or held.
    std::optional<std::int64_t> nextDueUs() const;

    // Plays the next entry if it is due by nowUs and may come now.
    Step playDue(std::int64_t nowUs);

    // The game moved by itself (a box came up, an effect ended): whether
    // it now waits for the player, so that the pace can shorten the wait.
    // Idempotent; playDue() looks after each entry it plays.
    void look(std::int64_t nowUs);

    // The viewer's pause: no entry comes meanwhile, and the time it lasts
    // is not the recording's.
    void hold(std::int64_t nowUs) { currentPace.hold(nowUs); }
    void release(std::int64_t nowUs) { currentPace.release(nowUs); }

    const ReplayPace &pace() const { return currentPace; }
    // From nowUs on; false when it is the fastest (slowest) already.
    bool faster(std::int64_t nowUs) { return currentPace.faster(nowUs); }
    bool slower(std::int64_t nowUs) { return currentPace.slower(nowUs); }

    // Every entry at once, up to where the next level is armed: a higher
    // one than the level in play, or, between levels, the one the game
    // waits to arm. At the last level, to the end.
    void skipToNextLevel(std::int64_t nowUs);
    bool skipping() const { return skipPast.has_value(); }

    // The game waits for the player: a box open, paused, or no level in
    // play and no handler running.
    bool gameWaitsForPlayer() const;

private:
    bool play(const RecordedEntry &entry); // false: it waits for the handler
    // The time of the player's next act (anything but a tick) from `at` on.
    std::int64_t nextActUs() const;

    const exam::ExamSession &session;
    ReplayTarget &target;
    std::vector<RecordedEntry> entries;
    std::size_t at = 0;
    ReplayPace currentPace;
    std::optional<int> skipPast;         // skipping past this level
    std::int64_t skipSinceUs = 0;         // when the skip began
};

} // namespace record
