// The real examination window, with the game's own cue players, played by
// a scripted player: the tests' way to hear the game's cues as a player
// would, with the real effects' pacing, and to end the game every way a
// player can while sound plays.
//
//   cue_game play SECONDS EVENTS   play levels for SECONDS: 屈折 as often as
//                                   the gauge allows (a short play warms up
//                                   with fewer), 消去 when DEL is full, now
//                                   and then a ball let through, and a
//                                   pause of a second at each level
//   cue_game stall SECONDS EVENTS  play on, only pressing 屈折 when a ball
//                                   would reach the examinee
//   cue_game quit WAY              end the game by WAY after a few cues:
//                                   owari, closebox, closebox-box-open,
//                                   closebox-effect, graduate
//   cue_game rest EVENTS [SECONDS] the sound at rest and back: SECONDS (3)
//                                   waiting for 確認, as long in play (at
//                                   least 4 s), paused with the P.K. gauge
//                                   full, 屈折 at once on going on, a ball
//                                   let through, SECONDS after the
//                                   failure; then つづきから, the window
//                                   minimised and restored, the sound
//                                   switched off and on, and a level
//                                   passed by 消去 and the next one armed,
//                                   each rest SECONDS (the minimised one
//                                   less where a ball comes near) and
//                                   followed by 屈折 the moment the gauge
//                                   allows ("deflect first NS"); each step
//                                   is noted "phase NAME NS", each 屈折
//                                   the rules took "deflect WHY NS"
//
// With POMURU_DEBUG_LEVEL=n (app/debug_start.h) the window starts waiting
// for level n, as the game does: `stall` then plays on at that level.
//
// EVENTS receives a line per cue the rules play, "cue NAME NS", NS on the
// steady clock that the recorder stamps with; every second "ticks NS
// COUNT SECONDS": ball 1's ticks seen so far and the seconds it was in
// play; at the end "summary ...".

#include "app/app_flow.h"
#include "app/app_setup.h"
#include "app/debug_start.h"
#include "app/platform/repaint_transfer.h"
#include "app/sound_notices.h"
#include "app/windows/exam_window.h"
#include "exam/designer_names.h"
#include "app/windows/message_presenter.h"
#include "exam/gauges.h"
#include "sound/cue_players.h"
#include "tests/cue_game_rest.h"
#include "tests/cue_roles.h"
#include "tests/cue_game_support.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace cue_game;

// Once the scripted play is over, no cue is played or written down.
bool playOver = false;

// The game's own cue players, with every cue written down as it is played.
struct LoggedCues {
    QPointer<sound::CuePlayers> players;
    int played = 0;

    app::CuePlayersOpener opener()
    {
        return [this](QObject *window, int volumePercent) -> app::CueSink {
            // What the sound says, in English: cue_game_test.sh reads it.
            static const std::unique_ptr<QTranslator> english = app::gameTranslation(app::Language::English);
            players = new sound::CuePlayers(window, volumePercent, app::soundTalk(app::Language::English, english.get()));
            return {[this](exam::Cue cue) {
                        if (playOver)
                            return; // the last cue asked for sounds to its end alone
                        ++played;
                        note("cue %s %lld\n", cuetest::roleName(cue).data(),
                             static_cast<long long>(nowNs()));
                        if (players)
                            players->play(cue);
                    },
                    [this](bool heard) {
                        if (players)
                            players->setLevelHeard(heard);
                    }};
        };
    }
};

// Answers an open message box as a player would, after a moment. It looks
// only while a box is open, so that the game's rests are the game's alone
// (the bench counts this process's wake-ups as the game's).
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(QObject *owner) : QObject(owner)
    {
        timer.setInterval(150);
        connect(&timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box)
                box->done(QMessageBox::Ok);
            else
                timer.stop(); // looked once more after the last box went
        });
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox *>(watched) && !timer.isActive())
            timer.start();
        return false;
    }

private:
    QTimer timer;
};

void answerBoxes(QObject *owner)
{
    new BoxAnswerer(owner);
}

// The scripted player of `play` and `stall`, looking at the window every
// few milliseconds between its ticks.
class ScriptedPlayer : public QObject {
public:
    enum class Style { Busy, Careful };

    ScriptedPlayer(app::ExamWindow *window, Style style, Clock::duration length)
        : window(window), style(style), end(Clock::now() + length),
          // Twenty in a play of 100 s; a shorter play still reaches 消去.
          warmUpDeflects(std::clamp(int(std::chrono::duration<double>(length).count() / 5), 4, 20))
    {
        connect(&poll, &QTimer::timeout, this, [this] { look(); });
        poll.setTimerType(Qt::PreciseTimer);
        poll.start(2);
    }

    int deflects = 0, erases = 0, failures = 0;
    long long ticksSeen = 0;
    double playSeconds = 0;

private:
    void look()
    {
        if (!window)
            return;
        const Clock::time_point now = Clock::now();
        if (now >= end) {
            // The last cue is let sound to its end before the game goes, and
            // no ball let through meanwhile cuts it short with a new one.
            poll.stop();
            playOver = true;
            note("summary deflects %d erases %d failures %d ticks %lld play_s %.3f\n", deflects, erases,
                 failures, ticksSeen, playSeconds);
            QTimer::singleShot(1500, [] { QCoreApplication::exit(0); });
            return;
        }
        const exam::ExamState &s = window->state();
        if (window->paused()) {
            lastLook = now; // no tick is due while paused
            if (now - pausedAt >= kPauseLength) {
                window->resume();
                note("resumed %lld\n", static_cast<long long>(nowNs()));
            }
            return;
        }
        countTicks(s, now);
        if (now - lastCount >= 1s) {
            lastCount = now;
            note("ticks %lld %lld %.3f\n", static_cast<long long>(nowNs()), ticksSeen, playSeconds);
        }

        if (s.confirm.enabled) { // waiting for 確認
            if (now - lastAction > 300ms)
                act([&] { press(window, exam::Control::Confirm); });
            return;
        }
        if (!s.timers[exam::TimerId::Ball1].enabled) {
            if (s.retry.enabled && s.failureBanner.visible && now - lastAction > 500ms) {
                ++failures;
                act([&] { menu(window, exam::Control::Retry)->trigger(); });
            } else if (s.level == 0 && now - lastAction > 300ms) {
                act([&] { menu(window, exam::Control::StartOver)->trigger(); });
            }
            return;
        }

        const bool pkFull = s.pkGauge.width >= exam::kPkFull;
        const bool delFull = s.delGauge.width > exam::kDelErasesAbove;
        // A cue of the same kind is never asked for while the last one
        // still sounds, so that each is heard on its own.
        const bool quietEnough = now - lastCue > 450ms;
        // Busy: twenty deflects (warmUpDeflects) at each level; then, once per level, a ball
        // let through; then only the deflects that keep the balls off,
        // until DEL is full and 消去 passes the level.
        const bool warmingUp = style == Style::Busy && deflectsThisLevel < warmUpDeflects;
        const bool letOneThrough = style == Style::Busy && !warmingUp && failures <= erases;

        // Once a level, a pause with the gauge full and the balls far off:
        // the cue player lets its stream rest, and the next 屈折 must be
        // heard whole all the same.
        if (style == Style::Busy && !warmingUp && !pausedThisLevel && pkFull && quietEnough
            && !failsWithin(s, 150) && window->pause()) {
            pausedThisLevel = true;
            pausedAt = now;
            note("paused %lld\n", static_cast<long long>(nowNs()));
            return;
        }
        if (delFull && quietEnough && !warmingUp) {
            ++erases;
            deflectsThisLevel = 0;
            pausedThisLevel = false;
            act([&] { press(window, exam::Control::Erase); });
            return;
        }
        if (!pkFull)
            return;
        // A ball coming at the examinee is sent back early, while the
        // gauge has time to fill again before the next one.
        if (failsWithin(s, 80)) {
            if (!letOneThrough && (!failsAfterDeflect(s, 80) || failsWithin(s, 20)))
                deflect();
            return;
        }
        // An extra deflect only where the balls stay off for as long as the
        // gauge takes to fill again, and a while more.
        if (warmingUp && now - lastCue > 800ms && !failsAfterDeflect(s, 130))
            deflect();
    }

    void deflect()
    {
        ++deflects;
        ++deflectsThisLevel;
        act([&] { press(window, exam::Control::Deflect); });
    }

    void act(const std::function<void()> &what)
    {
        lastAction = Clock::now();
        lastCue = lastAction;
        what();
    }

    // Ball 1 moves 100 twips on each axis per tick of its timer.
    void countTicks(const exam::ExamState &s, Clock::time_point now)
    {
        if (s.timers[exam::TimerId::Ball1].enabled && lastBall.visible) {
            const int moved = std::abs(s.ball1.left - lastBall.left) / 100;
            if (moved <= 3) // a new level puts the ball back
                ticksSeen += moved;
            playSeconds += std::chrono::duration<double>(now - lastLook).count();
        }
        lastBall = s.timers[exam::TimerId::Ball1].enabled ? s.ball1 : exam::Image{};
        lastLook = now;
    }

    QPointer<app::ExamWindow> window;
    Style style;
    Clock::time_point end;
    int warmUpDeflects;
    QTimer poll;
    Clock::time_point lastAction{};
    Clock::time_point lastCue{};
    Clock::time_point lastLook = Clock::now();
    Clock::time_point lastCount = Clock::now();
    exam::Image lastBall{};
    int deflectsThisLevel = 0;
    static constexpr auto kPauseLength = std::chrono::seconds(1);
    bool pausedThisLevel = false;
    Clock::time_point pausedAt{};
};

// The examination window with the game's own players and message boxes,
// shown and its boxes answered; the cues it plays are written to EVENTS.
// `play` drives it and returns the exit status.
int withExamWindow(const char *eventsPath, bool autoPause,
                   const std::function<int(app::ExamWindow *window, LoggedCues &cues)> &play)
{
    events = std::fopen(eventsPath, "w");
    if (!events) {
        std::perror(eventsPath);
        return 2;
    }
    app::MessageBoxPresenter messages;
    LoggedCues cues;
    exam::ExamState initial;
    if (const auto start = app::debugStartFromEnvironment())
        start->apply(initial);
    auto *window = new app::ExamWindow({cues.opener(), messages, app::EffectDurations::human()}, std::move(initial));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setAutoPause(autoPause);
    window->show();
    answerBoxes(window);
    const int status = play(window, cues);
    delete window;
    std::fclose(events);
    return status;
}

int restFor(QApplication &application, const char *eventsPath, double seconds)
{
    // Paused by the script alone.
    return withExamWindow(eventsPath, false, [&](app::ExamWindow *window, LoggedCues &) {
        RestScript script(window, std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
        return application.exec();
    });
}

int playFor(QApplication &application, ScriptedPlayer::Style style, double seconds, const char *eventsPath)
{
    return withExamWindow(eventsPath, true, [&](app::ExamWindow *window, LoggedCues &cues) {
        // The game's first cue comes seconds after the window loads; the play
        // here starts once the sound runs, so that no cue is asked for sooner.
        const Clock::time_point waitFrom = Clock::now();
        while (cues.players && !cues.players->soundRunning() && Clock::now() - waitFrom < 10s)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        note("sound %s\n", cues.players && cues.players->soundRunning() ? "running" : "silent");

        ScriptedPlayer player(window, style,
                              std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
        return application.exec();
    });
}

// Ends the game one way, as in main(): the window sequence with the
// game's own players and message boxes, no splash pause.
int quitBy(QApplication &application, const QString &way)
{
    app::AppFlow::Setup setup;
    setup.effectDurations = app::EffectDurations::human();
    setup.effectDurations.startUpPause = {};
    LoggedCues cues;
    setup.openCuePlayers = cues.opener();
    const bool toGraduation = way == u"graduate" || way == u"closebox-effect";
    if (toGraduation)
        setup.prepareExamination = [](exam::ExamState &state) { app::DebugStart{7, exam::kDelErasesAbove + 12}.apply(state); };
    app::AppFlow flow(std::move(setup));
    QObject::connect(&flow, &app::AppFlow::ended, &application, [] { QCoreApplication::exit(0); });
    flow.start();

    // Each action runs on its own, not inside the script's tick; a box it
    // opens is answered by a later tick of the script.
    auto *script = new QTimer(&application);
    bool busy = false;
    bool erased = false;
    std::thread closer;
    const auto later = [&busy](std::function<void()> action) {
        busy = true;
        QTimer::singleShot(0, [&busy, action] {
            busy = false;
            action();
        });
    };
    QObject::connect(script, &QTimer::timeout, &application, [&] {
        if (busy)
            return;
        // Held weakly: a window may unload before an action reaches it.
        QPointer<app::ExamWindow> exam = flow.examination();
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (flow.briefing() && !exam) {
            later([briefing = QPointer<QWidget>(flow.briefing())] { press(briefing, exam::designer::kTakeExamButton); });
            return;
        }
        if (flow.graduation()) {
            later([graduation = QPointer<QWidget>(flow.graduation())] { press(graduation, exam::designer::kFinishButton); }); // 終了
            return;
        }
        if (!exam)
            return;
        const exam::ExamState &s = exam->state();
        if (box) {
            if (way == u"closebox-box-open") {
                exam->close();
                return;
            }
            box->done(QMessageBox::Ok);
            return;
        }
        // Level 7 with a full DEL gauge: 消去 passes it at once.
        if (toGraduation && !erased && s.delGauge.width > exam::kDelErasesAbove) {
            erased = true;
            if (way == u"closebox-effect") {
                // The close box, clicked while the erase's effect runs: it
                // reaches the window in the middle of the flash.
                closer = std::thread([exam = exam.data()] {
                    std::this_thread::sleep_for(300ms);
                    QCoreApplication::postEvent(exam, new QCloseEvent);
                });
            }
            later([exam] { press(exam, exam::Control::Erase); });
            return;
        }
        if (s.level == 0) {
            later([exam] { if (exam) menu(exam, exam::Control::StartOver)->trigger(); });
            return;
        }
        if (s.confirm.enabled) {
            later([exam] { press(exam, exam::Control::Confirm); }); // a box opens
            return;
        }
        if (s.pkGauge.width >= exam::kPkFull) {
            // Ended right after the deflect, while its cue sounds.
            later([exam, way] {
                press(exam, exam::Control::Deflect);
                if (!exam)
                    return;
                if (way == u"owari")
                    menu(exam, exam::Control::Quit)->trigger();
                else
                    exam->close();
            });
        }
    });
    script->start(20);
    const int status = application.exec();
    if (closer.joinable())
        closer.join();
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    app::sendRepaintsOverTheConnection(); // as the game does: its window costs what the game's does
    QApplication application(argc, argv);
    app::setUpApplication(application);
    const QStringList args = application.arguments();
    if (args.size() == 4 && (args[1] == u"play" || args[1] == u"stall"))
        return playFor(application, args[1] == u"play" ? ScriptedPlayer::Style::Busy : ScriptedPlayer::Style::Careful,
                       args[2].toDouble(), argv[3]);
    if (args.size() == 3 && args[1] == u"quit")
        return quitBy(application, args[2]);
    if ((args.size() == 3 || args.size() == 4) && args[1] == u"rest")
        return restFor(application, argv[2], args.size() == 4 ? args[3].toDouble() : 3.0);
    std::fprintf(stderr, "usage: cue_game play|stall SECONDS EVENTS | cue_game quit WAY | cue_game rest EVENTS [SECONDS]\n");
    return 2;
}
