#pragma once
// The clock an examination session runs on, in microseconds; only its
// differences matter. The window's is the monotonic clock; the simulator's
// and the tests' move only when told.

#include <cstdint>

namespace exam {

class SessionClock {
public:
    virtual ~SessionClock() = default;
    virtual std::int64_t nowUs() const = 0;
};

class VirtualClock final : public SessionClock {
public:
    std::int64_t nowUs() const override { return now; }
    void set(std::int64_t us) { now = us; }

private:
    std::int64_t now = 0;
};

} // namespace exam
