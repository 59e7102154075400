#pragma once
// The examination's news for a screen reader, said once each, in the
// game's language, without taking the focus: the examiner's new words, a
// gauge becoming ready, a failure, the pause and the going on, a level
// cleared (the last one is the certificate's window, which a reader
// announces itself: the examination window goes with it). What is news is read from what the rules did (the state before
// and after a handler, the pause, the graduation), never from what is
// painted.
//
// It is a notification object of the examination window whose name is the
// last news. Qt 6.8 and later send each as an announcement, which the
// screen readers of that time speak as it comes; before, the notification
// shows itself anew with each, which is what Orca speaks there.

#include "app/windows/accessibility.h"
#include "exam/exam_state.h"

#include <QStringList>

namespace app {

class Announcer : public StandIn {
    Q_OBJECT
public:
    explicit Announcer(QWidget *parent);

    // What a handler did that the player should hear, in order.
    static QStringList news(const exam::ExamState &before, const exam::ExamState &now);
    static QString pausedNews(bool paused);

    void say(const QString &text);
    // News that came together, said together, in order.
    void sayAll(const QStringList &texts);
};

} // namespace app
