#pragma once
// The only door out of the rules: everything a handler does that is not a
// change of the window's state goes through here. The examination window
// and the simulator each implement it.

#include "exam/exam_texts.h"

#include <array>

namespace exam {

enum class Cue {
    Collision, // a ball reached the examinee
    Erase,
    Deflect, // a direction change
};
inline constexpr std::array kCues{Cue::Collision, Cue::Erase, Cue::Deflect};

// A step of a visible effect that a window may want to show for a moment
// before the handler goes on. The state already holds the step when it is
// reported.
enum class Effect {
    BannerMove, // one write of the failure banner's Top during its fall
    FlashGrow,  // the erase flash was shown or grew by one step
    ErasePause, // one of the erase's two pauses
};

// Whether what a handler waits on is over when the host returns, or later:
// then the host says so through ExamSession::waitOver().
enum class WaitEnds { Now, Later };

class ExamHost {
public:
    virtual ~ExamHost() = default;
    // A message box with an OK button; the handler goes on once it has been
    // answered.
    virtual WaitEnds showMessage(TextId text) = 0;
    // Restart a cue from its beginning without waiting for it.
    virtual void playCue(Cue cue) = 0;
    // Show a step of an effect; the handler goes on once it has been shown
    // for its time.
    virtual WaitEnds effectStep(Effect effect) = 0;
    // 確認 has written the level display, even with the text it already
    // showed: the player may have typed into it since, and the level armed
    // is shown again over the typing.
    virtual void levelDisplayWritten() = 0;
    // Show the graduation window, then unload the examination window.
    virtual void graduate() = 0;
    // Unload the examination window (終わりにする, or its close box).
    virtual void unload() = 0;
};

} // namespace exam
