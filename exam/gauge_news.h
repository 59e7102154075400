#pragma once
// The moments a gauge starts to allow its command: P.K. becoming full
// (屈折 works) and DEL passing its mark (消去 works), found from what the
// rules did (the state before a handler and after). What is said to a
// screen reader and what chimes for a player by ear both come from here.

#include "exam/exam_state.h"
#include "exam/gauges.h"

namespace exam {

struct GaugeNews {
    bool deflectReady = false; // P.K. has become full
    bool eraseReady = false;   // DEL has become high enough to erase

    friend bool operator==(const GaugeNews &, const GaugeNews &) = default;
};

inline GaugeNews gaugeNews(const ExamState &before, const ExamState &now)
{
    return {.deflectReady = before.pkGauge.width < kPkFull && now.pkGauge.width >= kPkFull,
            .eraseReady = before.delGauge.width <= kDelErasesAbove && now.delGauge.width > kDelErasesAbove};
}

} // namespace exam
