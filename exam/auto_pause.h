#pragma once
// When the game pauses by itself: the player left the examination window
// (another window became active, the window was minimised or hidden) while
// a level was in play. A window the player never had (one still being
// shown) was not left; a handler that runs or waits (a box, an effect) is
// let finish first, and the game pauses after it only if the player is
// still away. The window says what happened; this says whether to pause.

namespace exam {

class AutoPause {
public:
    // On unless the player turned it off.
    void setOn(bool on) { isOn = on; }
    bool on() const { return isOn; }

    // The window became the player's active window.
    void playerArrived() { hadIt = true; }
    // The window stopped being the player's; true: pause now.
    bool playerLeft(bool paused, bool handlerBusy);
    // The handler that ran has ended; true: pause now.
    bool handlerEnded(bool playerAway);

private:
    bool isOn = true;
    bool hadIt = false;        // the window has been active
    bool afterHandler = false; // the player left while a handler ran
};

} // namespace exam
