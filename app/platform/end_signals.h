#pragma once
// The desktop ending the game: a logout's SIGHUP, a session manager's or a
// kill's SIGTERM, Ctrl+C's SIGINT. Each is taken by the event loop (through
// a pipe the handler writes one byte to) and told as endAsked(), so the game
// ends the way its close box ends it: the play in progress is recorded as
// ended, what is queued for the disk is written, the cue players end. A
// second signal while the game is ending ends it at once, as without this.

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace app::platform {

class EndSignals : public QObject {
    Q_OBJECT
public:
    explicit EndSignals(QObject *parent = nullptr);
    ~EndSignals() override;

signals:
    void endAsked(int signal);

private:
    void take();

    int readEnd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
};

} // namespace app::platform
