#pragma once
// The examination window as plain data: every control property the game
// reads or writes, the five timers and the window's six Integers.
// Positions and sizes are twips; a picture at natural size is 15 twips a pixel.

#include "exam/exam_texts.h"

#include <array>
#include <cstddef>
#include <cstdint>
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
enum class TimerId { Ball1, Ball2, Ceiling, Examiner, Bug };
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

// The state of pomu1 as the game sees it. The default value is the design
// state, the one the window has right after it is loaded.
//
// Its names are the designer's: the rules, the simulator's dump and the
// replays speak them, so they stay. What each one is in the game:
//   pomu1       the examination window (Form1 the splash, Form2 the
//               briefing, sotugyo 卒業 the graduation certificate)
//   Picture1    the playfield; Picture2 the gauges; Picture4 the examiner
//   Image1      ball 1 (a ポムル)          Image6   ball 2
//   Image3      the examinee               Image5   the hit mark
//   Image4      the GAME OVER banner       Image8   the erase (CLEAR) flash
//   Image9      the ceiling                Image12  the poison bug (毒蟲)
//   Image10/11  the examiner, mouth open / closed
//   Shape3      the P.K. gauge's fill      Shape4   the DEL gauge's fill
//   Timer1      ball 1 and the gauges      Timer2   ball 2
//   Timer3      the sinking ceiling        Timer4   the examiner's talking
//   Timer5      the poison bug
//   Command1    屈折 deflect    Command2  消去 erase    Command3  確認 start the level
//   hajime      はじめから, start over       tuduki   つづきから, retry the level
//   owari       終わりにする, quit
//   Text1       the level display          Text2    the examiner's message
//   reberu      レベル, the level (1..7)
//   yoko1/2     横: a ball's sideways way  tate1/2  縦: a ball's up-down way
//   tenmetu     点滅: the examiner's mouth, blinking while he talks
//   OTO1..3     音: the cues (Cue in exam_host.h)
struct ExamState {
    // Playfield Picture1 (4695 x 4455), front to back.
    Image ball2{4080, 3840, 480, 480, false};  // ball 2
    Image ball1{0, 3840, 480, 480, false};     // ball 1
    Image bug{-240, 3840, 480, 480, false}; // poison bug
    Image eraseFlash{0, 480, 4695, 135, false};     // erase flash
    Image ceiling{0, -240, 4695, 480, false};    // ceiling
    Image hitMark{2040, 3840, 480, 480, false};  // hit mark
    Image failureBanner{120, -1080, 4455, 1215, false}; // failure banner
    Image examinee{2040, 3840, 480, 480, true};   // player figure

    // Examiner panel Picture4: front frame (mouth closed) over the back frame.
    Image examinerMouthClosed{360, 120, 1710, 990, true};
    Image examinerMouthOpen{360, 120, 1710, 990, true};

    // Gauge fills in Picture2.
    Shape pkGauge{15}; // P.K.
    Shape delGauge{15}; // DEL

    Timers timers{{{
        {false, 1},   // Timer1: ball 1 and the gauges
        {false, 1},   // Timer2: ball 2
        {false, 500}, // Timer3: ceiling
        {false, 500}, // Timer4: the examiner's talking
        {false, 60},  // Timer5: poison bug
    }}};

    Switch deflect; // 屈折
    Switch erase; // 消去
    Switch confirm{false}; // 確認
    Switch startOver;   // はじめから
    Switch retry;   // つづきから
    Switch quit;    // 終わりにする

    std::optional<TextId> levelDisplay; // level display; nothing until 確認 first writes it
    std::optional<TextId> examinerMessage; // the examiner's message; nothing when cleared

    // The window's module-level Integers.
    std::int16_t level = 0; // current level, 0 before the first はじめから
    Sideways ball1Sideways = Sideways::Right; // ball 1
    Vertical ball1Vertical = Vertical::Up;
    Sideways ball2Sideways = Sideways::Right; // ball 2
    Vertical ball2Vertical = Vertical::Up;
    Mouth examinerMouth = Mouth::Closed;

    friend bool operator==(const ExamState &, const ExamState &) = default;
};

} // namespace exam
