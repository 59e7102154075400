#pragma once
// A handler that may have to wait: a message box the player must answer, or
// a step of an effect that stays on screen for a moment. The handler is a
// coroutine; where it waits it suspends, and whoever runs the rules resumes
// it once the wait is over. A handler that never had to wait is already
// done when it returns: with a host that answers at once (the simulator,
// the tests) every handler runs to its end in one call, as a plain function
// would.

#include <coroutine>
#include <exception>
#include <utility>

namespace exam {

class HandlerSteps {
public:
    struct promise_type {
        HandlerSteps get_return_object() { return HandlerSteps{Handle::from_promise(*this)}; }
        // Runs at once, up to its first wait or its end.
        std::suspend_never initial_suspend() noexcept { return {}; }
        // Kept until its owner lets go, so done() can be asked.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); } // the rules throw nothing
    };
    using Handle = std::coroutine_handle<promise_type>;

    // A handler that had nothing to wait for.
    HandlerSteps() = default;
    HandlerSteps(HandlerSteps &&other) noexcept : handle(std::exchange(other.handle, {})) {}
    HandlerSteps &operator=(HandlerSteps &&other) noexcept
    {
        if (this != &other) {
            release();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    HandlerSteps(const HandlerSteps &) = delete;
    HandlerSteps &operator=(const HandlerSteps &) = delete;
    ~HandlerSteps() { release(); }

    bool done() const { return !handle || handle.done(); }
    // Goes on from the wait it stopped at, up to its next wait or its end.
    void resume()
    {
        if (!done())
            handle.resume();
    }

private:
    explicit HandlerSteps(Handle handle) : handle(handle) {}
    void release()
    {
        if (handle)
            handle.destroy(); // a handler abandoned mid-wait ends there
        handle = {};
    }

    Handle handle;
};

} // namespace exam
