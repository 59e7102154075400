// The flow of the examination: はじめから, つづきから, 終わりにする, 確認
// and the advance rule that a successful erase ends with.

#include "exam/examination.h"
#include "exam/level_table.h"
#include "exam/playfield.h"

namespace exam {

void Examination::hajime_Click()
{
    s.hajime.enabled = false;
    s.tuduki.enabled = false;
    s.reberu = 1;
    s.Command3.enabled = true;
    s.timers[TimerId::Timer4].enabled = true;
    s.Text2 = TextId::WarmUp;
    // No timer is stopped: a level still in play goes on moving.
}

void Examination::tuduki_Click()
{
    if (s.reberu == 0)
        return;
    s.Text2 = TextId::TryAgain;
    // Not the bug's design place (-240) but 40 twips, eight of its steps,
    // nearer the sting line: a retried bug level is that much harder, and
    // recorded retries replay only from this place.
    s.Image12.left = kBugRetryLeft;
    s.Image1.top = kBallStartTop;
    s.Image1.left = kBall1StartLeft;
    s.Image6.top = kBallStartTop;
    s.Image6.left = kBall2StartLeft;
    s.Image4.top = kBannerStartTop; // the banner stays shown if a failure showed it
    s.Image9.top = kCeilingStartTop;
    s.Command3.enabled = true;
    s.Image5.visible = false;
}

void Examination::owari_Click()
{
    isUnloaded = true;
    host.unload();
}

HandlerSteps Examination::Command3_Click()
{
    if (s.reberu < 1 || s.reberu > kLevelCount)
        co_return; // 確認 is only ever enabled with a level chosen
    s.timers[TimerId::Timer4].enabled = false;
    s.Shape3.width = 0;
    s.Shape4.width = 0;

    const LevelEntry &level = kLevelTable.at(s.reberu - 1);
    co_await askPlayer(level.announcement);

    s.Text1 = level.levelDisplay;
    s.Text2.reset();
    s.Command3.enabled = false;
    s.Image1.visible = true;
    s.timers[TimerId::Timer1].enabled = true;
    s.Image6.visible = level.ball2;
    s.timers[TimerId::Timer2].enabled = level.ball2;
    if (level.ceilingVisible)
        s.Image9.visible = *level.ceilingVisible;
    if (level.ceilingTop)
        s.Image9.top = *level.ceilingTop;
    if (level.ceilingTimer)
        s.timers[TimerId::Timer3].enabled = *level.ceilingTimer;
    if (level.ceilingInterval)
        s.timers[TimerId::Timer3].interval = *level.ceilingInterval;
    if (level.bug) {
        s.Image12.visible = *level.bug;
        s.timers[TimerId::Timer5].enabled = *level.bug;
    }
    if (level.bugInterval)
        s.timers[TimerId::Timer5].interval = *level.bugInterval;
    if (level.freshStart) {
        s.Image1.left = kBall1StartLeft;
        s.Image1.top = kBallStartTop;
        s.Image6.left = kBall2StartLeft;
        s.Image6.top = kBallStartTop;
        s.Image4.visible = false;
        s.Image4.top = kBannerStartTop;
        s.Image5.visible = false;
    }
}

void Examination::advanceRule()
{
    const int passed = s.reberu;
    s.Text2 = kAdvanceMessages.at(passed - 1);
    if (passed < kLevelCount) {
        s.reberu = static_cast<std::int16_t>(passed + 1);
        return;
    }
    isUnloaded = true;
    host.graduate();
}

} // namespace exam
