// The flow of the examination: はじめから, つづきから, 終わりにする, 確認
// and the advance rule that a successful erase ends with.

#include "exam/examination.h"
#include "exam/level_table.h"
#include "exam/playfield.h"

namespace exam {

void Examination::startOver()
{
    s.startOver.enabled = false;
    s.retry.enabled = false;
    s.level = 1;
    s.confirm.enabled = true;
    s.timers[TimerId::Examiner].enabled = true;
    s.examinerMessage = TextId::WarmUp;
    // No timer is stopped: a level still in play goes on moving.
}

void Examination::retry()
{
    if (s.level == 0)
        return;
    s.examinerMessage = TextId::TryAgain;
    // Not the bug's design place (-240) but 40 twips, eight of its steps,
    // nearer the sting line: a retried bug level is that much harder, and
    // recorded retries replay only from this place.
    s.bug.left = kBugRetryLeft;
    s.ball1.top = kBallStartTop;
    s.ball1.left = kBall1StartLeft;
    s.ball2.top = kBallStartTop;
    s.ball2.left = kBall2StartLeft;
    s.failureBanner.top = kBannerStartTop; // the banner stays shown if a failure showed it
    s.ceiling.top = kCeilingStartTop;
    s.confirm.enabled = true;
    s.hitMark.visible = false;
}

void Examination::quit()
{
    isUnloaded = true;
    host.unload();
}

HandlerSteps Examination::confirmLevel()
{
    if (s.level < 1 || s.level > kLevelCount)
        co_return; // 確認 is only ever enabled with a level chosen
    s.timers[TimerId::Examiner].enabled = false;
    s.pkGauge.width = 0;
    s.delGauge.width = 0;

    const LevelEntry &row = kLevelTable.at(s.level - 1);
    co_await askPlayer(row.announcement);

    s.levelDisplay = row.levelDisplay;
    host.levelDisplayWritten();
    s.examinerMessage.reset();
    s.confirm.enabled = false;
    s.ball1.visible = true;
    s.timers[TimerId::Ball1].enabled = true;
    s.ball2.visible = row.ball2;
    s.timers[TimerId::Ball2].enabled = row.ball2;
    if (row.ceilingVisible)
        s.ceiling.visible = *row.ceilingVisible;
    if (row.ceilingTop)
        s.ceiling.top = *row.ceilingTop;
    if (row.ceilingTimer)
        s.timers[TimerId::Ceiling].enabled = *row.ceilingTimer;
    if (row.ceilingInterval)
        s.timers[TimerId::Ceiling].interval = *row.ceilingInterval;
    if (row.bug) {
        s.bug.visible = *row.bug;
        s.timers[TimerId::Bug].enabled = *row.bug;
    }
    if (row.bugInterval)
        s.timers[TimerId::Bug].interval = *row.bugInterval;
    if (row.freshStart) {
        s.ball1.left = kBall1StartLeft;
        s.ball1.top = kBallStartTop;
        s.ball2.left = kBall2StartLeft;
        s.ball2.top = kBallStartTop;
        s.failureBanner.visible = false;
        s.failureBanner.top = kBannerStartTop;
        s.hitMark.visible = false;
    }
}

void Examination::advanceRule()
{
    const int passed = s.level;
    s.examinerMessage = kAdvanceMessages.at(passed - 1);
    if (passed < kLevelCount) {
        s.level = passed + 1;
        return;
    }
    isUnloaded = true;
    host.graduate();
}

} // namespace exam
