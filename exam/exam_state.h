#pragma once
// The examination window as plain data: every control property the game
// reads or writes, the five timers and the window's six Integers.
// Positions and sizes are twips; a picture at natural size is 15 twips a pixel.

#include "exam/exam_texts.h"

#include <array>
#include <cstddef>
#include <optional>

namespace exam {

// An image box: where it stands in its container and whether it is shown.
struct Image {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool visible = false;
    friend bool operator==(const Image &, const Image &) = default;
};

// A rectangle shape; the game only ever reads and writes its Width.
struct Shape {
    int width = 0;
    friend bool operator==(const Shape &, const Shape &) = default;
};

struct Timer {
    bool enabled = false;
    int interval = 0; // milliseconds, as asked of the platform
    friend bool operator==(const Timer &, const Timer &) = default;
};

// The five timers, by what each one drives.
enum class TimerId {
    Ball1,    // ball 1, and the gauges with it
    Ball2,    // ball 2
    Ceiling,  // the sinking ceiling
    Examiner, // the examiner's talking while the game waits for 確認
    Bug,      // the poison bug (毒蟲)
};
inline constexpr std::array kTimers{TimerId::Ball1, TimerId::Ball2, TimerId::Ceiling, TimerId::Examiner,
                                    TimerId::Bug};

// The timers in one array, indexed by their id.
struct Timers {
    std::array<Timer, kTimers.size()> byId;

    Timer &operator[](TimerId id) { return byId[static_cast<std::size_t>(id)]; }
    const Timer &operator[](TimerId id) const { return byId[static_cast<std::size_t>(id)]; }
    friend bool operator==(const Timers &, const Timers &) = default;
};

// A ball's way: across, and up or down. It moves one step each way a tick.
enum class Sideways { Right, Left };
enum class Vertical { Up, Down };

// The examiner's mouth, open and shut in turn while he talks.
enum class Mouth { Closed, Open };

// A command button or a menu item: only its Enabled flag is game state.
struct Switch {
    bool enabled = true;
    friend bool operator==(const Switch &, const Switch &) = default;
};

// The examination window's state as the game sees it. The default value is
// the design state, the one the window has right after it is loaded. Its
// parts are named by their role; the designer's names for them, which the
// simulator, the recording file and the window's object names speak, are in
// designer_names.h.
struct ExamState {
    // The playfield (4695 x 4455), front to back.
    Image ball2{4080, 3840, 480, 480, false};
    Image ball1{0, 3840, 480, 480, false};
    Image bug{-240, 3840, 480, 480, false};
    Image eraseFlash{0, 480, 4695, 135, false}; // the CLEAR flash
    Image ceiling{0, -240, 4695, 480, false};
    Image hitMark{2040, 3840, 480, 480, false};
    Image failureBanner{120, -1080, 4455, 1215, false}; // GAME OVER
    Image examinee{2040, 3840, 480, 480, true};

    // The examiner's panel: the closed-mouth frame over the open-mouth one.
    Image examinerMouthClosed{360, 120, 1710, 990, true};
    Image examinerMouthOpen{360, 120, 1710, 990, true};

    // The gauges' fills in the gauge panel.
    Shape pkGauge{15};
    Shape delGauge{15};

    Timers timers{{{
        {false, 1},   // Ball1
        {false, 1},   // Ball2
        {false, 500}, // Ceiling
        {false, 500}, // Examiner
        {false, 60},  // Bug
    }}};

    Switch deflect;        // 屈折
    Switch erase;          // 消去
    Switch confirm{false}; // 確認
    Switch startOver;      // はじめから
    Switch retry;          // つづきから
    Switch quit;           // 終わりにする

    std::optional<TextId> levelDisplay;    // nothing until 確認 first writes it
    std::optional<TextId> examinerMessage; // nothing when cleared

    // The window's module-level Integers.
    int level = 0; // 0 before the first はじめから, then 1..7
    Sideways ball1Sideways = Sideways::Right;
    Vertical ball1Vertical = Vertical::Up;
    Sideways ball2Sideways = Sideways::Right;
    Vertical ball2Vertical = Vertical::Up;
    Mouth examinerMouth = Mouth::Closed;

    friend bool operator==(const ExamState &, const ExamState &) = default;
};

} // namespace exam
