#pragma once
// What the window tests share: message boxes answered through the game's
// own interface, cues written down, and unloaded windows really destroyed.

#include "app/app_setup.h"
#include "app/debug_start.h"
#include "app/play_keeper.h"
#include "app/windows/cue_sink.h"
#include "app/windows/exam_window.h"
#include "app/windows/message_presenter.h"
#include "app/windows/object_names.h"
#include "tests/virtual_ticks.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace apptest {

inline void setUpApplication()
{
    app::setUpApplication(*qobject_cast<QApplication *>(QCoreApplication::instance()));
}

// Answers every message box at once, after letting the test look at the
// window while the box is "open".
struct AnsweringPresenter : app::MessagePresenter {
    void present(QWidget *, const QString &text, std::function<void()> answered) override
    {
        shown.append(text);
        open = true;
        if (whileOpen)
            whileOpen(text);
        open = false;
        answered();
    }
    void dismiss() override { dismissals += open ? 1 : 0; }

    QStringList shown;
    std::function<void(const QString &)> whileOpen;
    int dismissals = 0;
    bool open = false;
};

// Sound players that write the cues down.
struct CueLog {
    std::vector<exam::Cue> cues;
    std::vector<bool> levelHeard; // what the players were told, in order
    int opened = 0;
    bool windowVisibleWhenOpened = true;

    app::CuePlayersOpener opener()
    {
        return [this](QObject *window, int) -> app::CueSink {
            ++opened;
            // The players' owner is the window or an object of it.
            QObject *owner = window;
            while (owner && !owner->isWidgetType())
                owner = owner->parent();
            windowVisibleWhenOpened = owner && static_cast<QWidget *>(owner)->isVisible();
            return {[this](exam::Cue cue) { cues.push_back(cue); }, [this](bool heard) { levelHeard.push_back(heard); }};
        };
    }
};

// Destroys windows that have been unloaded (deleteLater) by now.
inline void processUnloads()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Found by their object names (app/windows/object_names.h).
inline QAction *menuItem(QWidget *window, std::string_view name)
{
    return window->findChild<QAction *>(app::designerObjectName(name));
}

inline QAction *menuItem(QWidget *window, exam::Control item)
{
    return menuItem(window, exam::designerName(item));
}

inline QPushButton *button(QWidget *window, std::string_view name)
{
    return window->findChild<QPushButton *>(app::designerObjectName(name));
}

inline QPushButton *button(QWidget *window, exam::Control control)
{
    return button(window, exam::designerName(control));
}

// A window that the test owns until the window unloads itself.
template <typename Window> struct Owned {
    template <typename... Args> explicit Owned(Args &&...args) : window(new Window(std::forward<Args>(args)...)) {}
    ~Owned() { delete window.data(); }
    Owned(const Owned &) = delete;
    Owned &operator=(const Owned &) = delete;
    Window *operator->() const { return window; }
    Window *get() const { return window; }
    QPointer<Window> window;
};

// An examination window that the test owns until the window unloads itself.
// Its timers run on a virtual clock that moves only by advance(); its play
// is kept, as the flow keeps a play that does not count (no records).
struct ExamWindow {
    AnsweringPresenter messages;
    CueLog cueLog;
    app::PlayKeeper keeping{app::PlayKeeper::Options{}};
    QPointer<app::ExamWindow> window;
    VirtualTicks *clock = nullptr; // the window's; gone with it

    explicit ExamWindow(exam::ExamState initial = {}, app::EffectDurations durations = app::EffectDurations::instant())
    {
        const auto virtualClock = [this] {
            auto ticks = std::make_unique<VirtualTicks>();
            clock = ticks.get();
            return std::unique_ptr<app::TickSource>(std::move(ticks));
        };
        app::ExamWindow::Services services{cueLog.opener(), messages, durations, virtualClock};
        services.keeping = &keeping;
        window = new app::ExamWindow(std::move(services), std::move(initial));
    }
    ~ExamWindow() { delete window.data(); }
    ExamWindow(const ExamWindow &) = delete;
    ExamWindow &operator=(const ExamWindow &) = delete;

    const exam::ExamState &state() const { return window->state(); }

    // Whether a timer ticks as time goes on: it runs, and no box holds it.
    bool ticking(exam::TimerId id) const
    {
        return window && window->timers().running(id) && !window->timers().held();
    }
    std::int64_t periodUs(exam::TimerId id) const { return window->timers().periodUs(id); }
    void advance(std::int64_t ms) { clock->advance(ms); }

    void showActive()
    {
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    void clickButton(exam::Control control) { QTest::mouseClick(button(window, control), Qt::LeftButton); }
    void chooseMenu(exam::Control item) { menuItem(window, item)->trigger(); }

    // Delivers one tick of a running timer now, out of its turn.
    bool tick(exam::TimerId id) { return window->deliverTick(id); }

    bool anyTimerRunning() const
    {
        for (const exam::TimerId id : exam::kTimers)
            if (ticking(id))
                return true;
        return false;
    }
};

// Answers the game's message boxes as a keyboard player does: Return on
// the box, once it is up, looking every `every` ms. Keeps each box's text.
struct ReturnOnBoxes {
    explicit ReturnOnBoxes(int every = 10)
    {
        timer.setInterval(every);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box && box->isVisible()) {
                texts << box->text();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        timer.start();
    }
    QTimer timer;
    QStringList texts;
};

// The key goes where the keyboard is: the focused control of the window.
inline void pressKey(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QWidget *focus = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(focus, key, modifiers);
}

} // namespace apptest
