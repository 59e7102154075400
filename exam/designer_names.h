#pragma once
// The original designer's names for the examination window and its parts.
// Inside, the game names everything by its role; these names are spoken
// only at its edges, and only through this table: the simulator's scripts
// and its dump, the recording file, the windows' object names (the tests
// and the screenshots find the controls by them) and the log.
//
//   designer    role (ExamState, Control, TimerId)
//   pomu1       the examination window; sotugyo (卒業) the graduation window
//   Picture1    the playfield          Picture2  the gauge panel
//   Picture3    the level panel        Picture4  the examiner's panel
//   Image1      ball 1 (a ポムル)       Image6    ball 2
//   Image3      the examinee           Image5    the hit mark
//   Image4      the failure banner     Image8    the erase flash
//   Image9      the ceiling            Image12   the poison bug (毒蟲)
//   Image11     the examiner, mouth closed   Image10  mouth open
//   Shape3      the P.K. gauge's fill  Shape4    the DEL gauge's fill
//   Timer1      ball 1 and the gauges  Timer2    ball 2
//   Timer3      the sinking ceiling    Timer4    the examiner's talking
//   Timer5      the poison bug
//   Command1    屈折 deflect            Command2  消去 erase
//   Command3    確認 confirm, start the level
//   hajime      はじめから start over    tuduki    つづきから retry the level
//   owari       終わりにする quit
//   Text1       the level display      Text2     the examiner's message
//   reberu      レベル the level (0 before the first, then 1..7)
//   yoko1/2     横 a ball's sideways way, 0 right, 1 left
//   tate1/2     縦 a ball's up-down way, 0 up, 1 down
//   tenmetu     点滅 the examiner's mouth, 0 closed, 1 open
//   OTO1..3     音 the cues (Cue in exam_host.h)

#include "exam/exam_state.h"
#include "exam/examination.h"

#include <optional>
#include <string_view>

namespace exam {

std::string_view designerName(Control control);
std::string_view designerName(TimerId timer);

// The control or the timer of that name; nothing for any other name.
std::optional<Control> controlNamed(std::string_view name);
std::optional<TimerId> timerNamed(std::string_view name);

// A ball's ways and the examiner's mouth as the designer's Integers, 0 or 1.
int designerNumber(Sideways way);
int designerNumber(Vertical way);
int designerNumber(Mouth mouth);

// The names of the window and of its parts that are not a control or a
// timer, as the dump and the window's object names have them.
namespace designer {
inline constexpr std::string_view kExamWindow = "pomu1";
inline constexpr std::string_view kGraduationWindow = "sotugyo";
inline constexpr std::string_view kPlayfield = "Picture1";
inline constexpr std::string_view kGaugePanel = "Picture2";
inline constexpr std::string_view kLevelPanel = "Picture3";
inline constexpr std::string_view kExaminerPanel = "Picture4";
inline constexpr std::string_view kBall1 = "Image1";
inline constexpr std::string_view kExaminee = "Image3";
inline constexpr std::string_view kFailureBanner = "Image4";
inline constexpr std::string_view kHitMark = "Image5";
inline constexpr std::string_view kBall2 = "Image6";
inline constexpr std::string_view kEraseFlash = "Image8";
inline constexpr std::string_view kCeiling = "Image9";
inline constexpr std::string_view kExaminerMouthOpen = "Image10";
inline constexpr std::string_view kExaminerMouthClosed = "Image11";
inline constexpr std::string_view kBug = "Image12";
inline constexpr std::string_view kPkGauge = "Shape3";
inline constexpr std::string_view kDelGauge = "Shape4";
inline constexpr std::string_view kLevelDisplay = "Text1";
inline constexpr std::string_view kExaminerMessage = "Text2";
inline constexpr std::string_view kLevel = "reberu";
inline constexpr std::string_view kBall1Sideways = "yoko1";
inline constexpr std::string_view kBall1Vertical = "tate1";
inline constexpr std::string_view kBall2Sideways = "yoko2";
inline constexpr std::string_view kBall2Vertical = "tate2";
inline constexpr std::string_view kExaminerMouth = "tenmetu";
} // namespace designer

} // namespace exam
