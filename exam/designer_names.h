#pragma once
// The original designer's names for the examination window and its parts,
// each beside the role the game's code knows it by. Inside, the game names
// everything by its role; these names are spoken only at its edges, and
// only through this table: the simulator's scripts and its dump, the
// recording file, the windows' object names (the tests and the screenshots
// find the controls by them) and the log. The designer's Japanese words:
// hajime はじめから (from the start), tuduki つづきから (carry on), owari
// 終わり (the end), reberu レベル (level), yoko 横 (sideways), tate 縦
// (up and down), tenmetu 点滅 (blinking), sotugyo 卒業 (graduation); the
// cues' OTO is 音 (sound).

#include "exam/exam_host.h"
#include "exam/exam_state.h"
#include "exam/examination.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace exam {

inline constexpr std::array<std::pair<Control, std::string_view>, kControls.size()> kControlNames{{
    {Control::Deflect, "Command1"},  // 屈折
    {Control::Erase, "Command2"},    // 消去
    {Control::Confirm, "Command3"},  // 確認
    {Control::StartOver, "hajime"},  // はじめから
    {Control::Retry, "tuduki"},      // つづきから
    {Control::Quit, "owari"},        // 終わりにする
}};

inline constexpr std::array<std::pair<TimerId, std::string_view>, kTimers.size()> kTimerNames{{
    {TimerId::Ball1, "Timer1"},
    {TimerId::Ball2, "Timer2"},
    {TimerId::Ceiling, "Timer3"},
    {TimerId::Examiner, "Timer4"},
    {TimerId::Bug, "Timer5"},
}};

// The cues' players, as the dump and the log name them.
inline constexpr std::array<std::pair<Cue, std::string_view>, kCues.size()> kCueNames{{
    {Cue::Collision, "OTO1"},
    {Cue::Erase, "OTO2"},
    {Cue::Deflect, "OTO3"},
}};

// The window and the parts of it that are not a control or a timer, as the
// dump's keys and the window's object names have them; the windows around
// it, with their captions, which the screenshots find them by.
namespace designer {
inline constexpr std::string_view kSplashWindow = "Form1";
inline constexpr std::string_view kSplashCaption = "index";
inline constexpr std::string_view kCreditLine = "Label1";
inline constexpr std::string_view kBriefingWindow = "Form2";
inline constexpr std::string_view kBriefingCaption = "Form2";
inline constexpr std::string_view kRulesText = "Text1";
inline constexpr std::string_view kTakeExamButton = "Command1"; // 試験を行う
inline constexpr std::string_view kGraduationCaption = "Form2";
inline constexpr std::string_view kFinishButton = "Command1"; // 終了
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

std::string_view designerName(Control control);
std::string_view designerName(TimerId timer);
std::string_view designerName(Cue cue);

// The control or the timer of that name; nothing for any other name.
std::optional<Control> controlNamed(std::string_view name);
std::optional<TimerId> timerNamed(std::string_view name);

// A ball's ways and the examiner's mouth as the designer's Integers: 0 right,
// 1 left; 0 up, 1 down; 0 closed, 1 open.
int designerNumber(Sideways way);
int designerNumber(Vertical way);
int designerNumber(Mouth mouth);

} // namespace exam
