// The real examination window played by ear: level 1 with the setting on,
// the game's own cue players sounding each ball's tone, nothing pressed,
// but はじめから and 確認, so ball 1 goes its way until it reaches the examinee.
//
//   ear_game EVENTS [SECONDS]
//
// EVENTS receives "sound running|silent", "start NS" when ball 1's timer
// starts, "ball NS LEFT TOP" after each of ball 1's ticks, "pkfull NS
// TICKS" when P.K. becomes full (TICKS: ball 1's ticks since the start),
// "stop NS" when the timer stops, and "cue NAME NS" for each cue. The game
// ends half a second after the stop, or after SECONDS (8).

#include "app/windows/exam_window.h"
#include "app/windows/message_presenter.h"
#include "exam/gauges.h"
#include "sound/cue_players.h"
#include "tests/cue_game_support.h"
#include "tests/cue_roles.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace std::chrono_literals;
using namespace cue_game;

// The sink main() gives the window, with every cue written down.
app::CuePlayersOpener earPlayers(QPointer<sound::CuePlayers> &players)
{
    return [&players](QObject *window, int volumePercent) -> app::CueSink {
        players = new sound::CuePlayers(window, volumePercent);
        sound::CuePlayers *p = players;
        const auto logged = [](exam::Cue cue) {
            note("cue %s %lld\n", cuetest::roleName(cue).data(), static_cast<long long>(nowNs()));
        };
        return {[p, logged](exam::Cue cue) {
                    logged(cue);
                    p->play(cue);
                },
                [p](bool heard) { p->setLevelHeard(heard); },
                [p](int percent) { p->setVolume(percent); },
                [p, logged](exam::Cue cue, int ball, int left) {
                    logged(cue);
                    p->playAt(cue, ball, left);
                },
                [p](int ball, int left, int top) { p->moveBall(ball, left, top); },
                [p](int ball) { p->quietBall(ball); },
                [p](int which) { p->chime(which); }};
    };
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: ear_game EVENTS [SECONDS]\n");
        return 2;
    }
    events = std::fopen(argv[1], "w");
    if (!events) {
        std::perror(argv[1]);
        return 2;
    }
    const double seconds = argc > 2 ? std::atof(argv[2]) : 8.0;

    app::MessageBoxPresenter messages;
    QPointer<sound::CuePlayers> players;
    auto *window = new app::ExamWindow({earPlayers(players), messages, app::EffectDurations::human()});
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setAutoPause(false);
    window->setPlayByEar(true);
    window->show();

    const Clock::time_point waitFrom = Clock::now();
    while (players && !players->soundRunning() && Clock::now() - waitFrom < 10s)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    note("sound %s\n", players && players->soundRunning() ? "running" : "silent");

    bool started = false, stopped = false, pkFull = false;
    int ticks = 0;
    QObject::connect(window, &app::ExamWindow::timerTicked, window, [&](exam::TimerId id) {
        const exam::ExamState &s = window->state();
        if (id != exam::TimerId::Ball1 || !started || stopped)
            return;
        ++ticks;
        note("ball %lld %d %d\n", static_cast<long long>(nowNs()), s.ball1.left, s.ball1.top);
        if (!pkFull && s.pkGauge.width >= exam::kPkFull) {
            pkFull = true;
            note("pkfull %lld %d\n", static_cast<long long>(nowNs()), ticks);
        }
    });

    // Into level 1 as a player would: はじめから, 確認, and OK on each box.
    QTimer script;
    Clock::time_point lastAction{};
    QObject::connect(&script, &QTimer::timeout, window, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            box->done(QMessageBox::Ok);
            return;
        }
        const exam::ExamState &s = window->state();
        const bool running = s.timers[exam::TimerId::Ball1].enabled;
        if (!started && running) {
            started = true;
            note("start %lld\n", static_cast<long long>(nowNs()));
        } else if (started && !running && !stopped) {
            stopped = true;
            note("stop %lld\n", static_cast<long long>(nowNs()));
            QTimer::singleShot(500, [] { QCoreApplication::exit(0); });
        } else if (!started && !window->busy() && Clock::now() - lastAction > 300ms) {
            lastAction = Clock::now();
            if (s.level == 0)
                menu(window, exam::Control::StartOver)->trigger();
            else if (s.confirm.enabled)
                press(window, exam::Control::Confirm); // the level-start box opens
        }
    });
    script.start(5);
    QTimer::singleShot(std::chrono::milliseconds(static_cast<int>(seconds * 1000)), [] { QCoreApplication::exit(0); });
    const int status = application.exec();
    script.stop();
    delete window;
    std::fclose(events);
    return status;
}
