/*
 * Puts a message handler in front of the one already installed and sorts Qt's warnings by their
 * text. The first missing-audio warning becomes an info notice and its repeats are dropped. The
 * runtime directory warning is lowered to debug level.
 */
#include "platform_notices.h"

#include <QLoggingCategory>
#include <QString>

#include <atomic>

Q_LOGGING_CATEGORY(lcPlatform, "pomuru.platform", QtInfoMsg)

namespace app {

namespace {

QtMessageHandler passOn = nullptr;
// Atomic because Qt may call the handler from several threads at once.
std::atomic_bool toldNoAudio = false;

bool isNoAudioNotice(const QString &message)
{
    return message == QLatin1String("No audio device detected")
           || message.startsWith(QLatin1String("PulseAudioService: pa_context_connect() failed"));
}

bool isRuntimeDirNotice(const QString &message)
{
    return message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

void filterNotices(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && isNoAudioNotice(message)) {
        // Told straight to the next handler: Qt does not route a message
        // logged from inside a handler.
        if (!toldNoAudio.exchange(true) && lcPlatform().isInfoEnabled()) {
            // Keeps the source position but swaps in the game's category.
            const QMessageLogContext notice(context.file, context.line, context.function,
                                            lcPlatform().categoryName());
            passOn(QtInfoMsg, notice, QStringLiteral("No audio device: the game plays without sound."));
        }
        return;
    }
    if (type == QtWarningMsg && isRuntimeDirNotice(message)) {
        if (lcPlatform().isDebugEnabled())
            passOn(QtDebugMsg, context, message);
        return;
    }
    passOn(type, context, message);
}

} // namespace

void installPlatformNoticeFilter()
{
    // Call once: a second call would make the filter its own next handler, recursing without end.
    passOn = qInstallMessageHandler(filterNotices);
}

} // namespace app
