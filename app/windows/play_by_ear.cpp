#include "app/windows/play_by_ear.h"

#include "exam/gauge_news.h"

namespace app {

namespace {

constexpr std::array kBallTimers{exam::TimerId::Ball1, exam::TimerId::Ball2};

const exam::Image &ballImage(const exam::ExamState &s, std::size_t ball)
{
    return ball == 0 ? s.ball1 : s.ball2;
}

// Where a ball reaches the examinee (the hit zone of the ball's tick).
bool inHitZone(const exam::Image &ball)
{
    return ball.left > 1800 && ball.left < 2260 && ball.top > 3480;
}

} // namespace

void PlayByEar::ticked(exam::TimerId id, const exam::ExamState &now, bool heard, CueSink &sink)
{
    for (std::size_t ball = 0; ball < kBallTimers.size(); ++ball) {
        if (kBallTimers[ball] != id)
            continue;
        // A tick that stopped its ball (a failure) leaves it quiet.
        if (!enabled || !heard || !now.timers[id].enabled || !sink.ballAt)
            return;
        const exam::Image &image = ballImage(now, ball);
        sink.ballAt(int(ball), image.left, image.top);
        sounding[ball] = true;
    }
}

void PlayByEar::shown(const exam::ExamState &before, const exam::ExamState &now, bool heard, CueSink &sink)
{
    follow(now, heard, sink);
    if (!enabled || !heard)
        return;
    const exam::GaugeNews news = exam::gaugeNews(before, now);
    if (news.deflectReady && sink.chime)
        sink.chime(0);
    if (news.eraseReady && sink.chime)
        sink.chime(1);
}

void PlayByEar::follow(const exam::ExamState &now, bool heard, CueSink &sink)
{
    for (std::size_t ball = 0; ball < kBallTimers.size(); ++ball) {
        if (!sounding[ball] || (enabled && heard && now.timers[kBallTimers[ball]].enabled))
            continue;
        if (sink.ballQuiet)
            sink.ballQuiet(int(ball));
        sounding[ball] = false;
    }
}

std::optional<PlayByEar::Place> PlayByEar::placeOf(exam::Cue cue, const exam::ExamState &now)
{
    switch (cue) {
    case exam::Cue::Collision:
        // At the ball that hit: ball 2 only when it is the one in the zone.
        if (now.timers[exam::TimerId::Ball2].enabled && inHitZone(now.ball2) && !inHitZone(now.ball1))
            return Place{1, now.ball2.left};
        return Place{0, now.ball1.left};
    case exam::Cue::Deflect:
        // Both balls turn: between them when both are in play.
        if (now.timers[exam::TimerId::Ball2].enabled)
            return Place{0, (now.ball1.left + now.ball2.left) / 2};
        return Place{0, now.ball1.left};
    case exam::Cue::Erase:
        return std::nullopt;
    }
    return std::nullopt;
}

void PlayByEar::play(exam::Cue cue, const exam::ExamState &now, CueSink &sink) const
{
    const std::optional<Place> place = enabled ? placeOf(cue, now) : std::nullopt;
    if (place && sink.playAt)
        sink.playAt(cue, place->ball, place->left);
    else if (sink.play)
        sink.play(cue);
}

} // namespace app
