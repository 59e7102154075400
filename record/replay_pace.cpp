/*
 * Maps the recording's clock to the watcher's by a line from one anchor, a pair of moments that
 * stand for each other. recordedUs() and dueUs() read that line in opposite directions; while a
 * wait is set, the line's first stretch has a slope of its own. setSpeed(), waitUntil() and play()
 * move the anchor to the present, or to the start of a hold, before they change the slope, so the
 * recorded time already reached stays put.
 */
#include "record/replay_pace.h"

#include <algorithm>

namespace record {

namespace {

// Rounded up: a moment never falls due before its time.
std::int64_t divideUp(std::int64_t value, std::int64_t by)
{
    // 10 by 4 gives (10 + 3) / 4 = 3; plain division gives 2, when only 8 of the 10 have passed at
    // speed 4.
    return value <= 0 ? value / by : (value + by - 1) / by;
}

} // namespace

ReplayPace::ReplayPace(std::int64_t originUs, Waits waits, int speed)
    : waits(waits), currentSpeed(validSpeed(speed) ? speed : 1), anchorNowUs(originUs)
{
}

bool ReplayPace::validSpeed(int speed)
{
    return std::find(kSpeeds.begin(), kSpeeds.end(), speed) != kSpeeds.end();
}

bool ReplayPace::faster(std::int64_t nowUs)
{
    // The constructor and setSpeed() let in only values of kSpeeds, so the search finds one.
    const auto at = std::find(kSpeeds.begin(), kSpeeds.end(), currentSpeed);
    if (at + 1 >= kSpeeds.end())
        return false;
    setSpeed(*(at + 1), nowUs);
    return true;
}

bool ReplayPace::slower(std::int64_t nowUs)
{
    const auto at = std::find(kSpeeds.begin(), kSpeeds.end(), currentSpeed);
    if (at == kSpeeds.begin())
        return false;
    setSpeed(*(at - 1), nowUs);
    return true;
}

void ReplayPace::setSpeed(int speed, std::int64_t nowUs)
{
    if (!validSpeed(speed) || speed == currentSpeed)
        return;
    const std::int64_t at = held() ? *heldSince : nowUs;
    std::optional<Wait> left;
    if (wait) {
        // What is left of the wait goes at the new speed too.
        const std::int64_t endUs = anchorNowUs + wait->lastsUs;
        // Worked out before anchorAt(), which itself shortens the wait and moves anchorNowUs. With
        // 600,000 us left, going from speed 1 to 4 leaves 600,000 * 1 / 4 = 150,000.
        if (at < endUs)
            left = Wait{wait->untilUs, (endUs - at) * currentSpeed / speed};
    }
    // The old speed must still be set here: recordedUs() counts the time gone by with it.
    anchorAt(at);
    wait = left;
    currentSpeed = speed;
}

std::int64_t ReplayPace::recordedUs(std::int64_t nowUs) const
{
    if (held())
        nowUs = *heldSince;
    const std::int64_t sinceUs = nowUs - anchorNowUs;
    if (sinceUs <= 0)
        return anchorRecordedUs;
    if (!wait)
        return anchorRecordedUs + sinceUs * currentSpeed;
    const std::int64_t waitUs = wait->untilUs - anchorRecordedUs;
    if (sinceUs < wait->lastsUs)
        return anchorRecordedUs + sinceUs * waitUs / wait->lastsUs;
    return wait->untilUs + (sinceUs - wait->lastsUs) * currentSpeed;
}

std::int64_t ReplayPace::dueUs(std::int64_t recordedUs) const
{
    const std::int64_t aheadUs = recordedUs - anchorRecordedUs;
    if (aheadUs <= 0)
        return anchorNowUs;
    if (!wait)
        return anchorNowUs + divideUp(aheadUs, currentSpeed);
    const std::int64_t waitUs = wait->untilUs - anchorRecordedUs;
    // aheadUs is above 0 here and recordedUs is no later than the wait's end, so waitUs is above 0
    // and can divide.
    if (recordedUs <= wait->untilUs)
        return anchorNowUs + divideUp(aheadUs * wait->lastsUs, waitUs);
    return anchorNowUs + wait->lastsUs + divideUp(recordedUs - wait->untilUs, currentSpeed);
}

void ReplayPace::waitUntil(std::int64_t nowUs, std::int64_t untilUs)
{
    // A wait said again must not anchor anew, or each call would start its full length over.
    if (waits == Waits::AsRecorded || (wait && wait->untilUs == untilUs))
        return;
    anchorAt(held() ? *heldSince : nowUs);
    wait.reset();
    const std::int64_t waitUs = untilUs - anchorRecordedUs;
    if (waitUs <= 0)
        return; // the player's act is due already
    // At speed 4 a recorded wait of 30 s is cut to 1,000,000 us and lasts 250,000; a moment 15 s
    // into it falls due after 125,000.
    wait = Wait{untilUs, divideUp(std::min(waitUs, kLongestWaitUs), currentSpeed)};
}

void ReplayPace::play(std::int64_t nowUs)
{
    if (!wait)
        return;
    anchorAt(held() ? *heldSince : nowUs);
    wait.reset();
}

void ReplayPace::hold(std::int64_t nowUs)
{
    if (!held())
        heldSince = nowUs;
}

void ReplayPace::release(std::int64_t nowUs)
{
    if (!held())
        return;
    // Anchored at 1,000, held at 3,000 and released at 8,000, the anchor moves to 6,000: 2,000
    // have passed, as when the hold began.
    anchorNowUs += nowUs - *heldSince; // the held time is not the recording's
    heldSince.reset();
}

void ReplayPace::jumpTo(std::int64_t nowUs, std::int64_t recordedUs)
{
    heldSince.reset();
    wait.reset();
    anchorNowUs = nowUs;
    anchorRecordedUs = recordedUs;
}

void ReplayPace::anchorAt(std::int64_t nowUs)
{
    const std::int64_t recorded = recordedUs(nowUs);
    // Past its end the wait is dropped; otherwise the part gone by comes off lastsUs, which counts
    // from the anchor.
    if (wait && recorded >= wait->untilUs)
        wait.reset();
    else if (wait)
        wait->lastsUs -= std::max<std::int64_t>(0, nowUs - anchorNowUs);
    anchorRecordedUs = recorded;
    anchorNowUs = nowUs;
}

} // namespace record
