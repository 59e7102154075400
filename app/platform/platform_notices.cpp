#include "app/platform/platform_notices.h"

#include <QLoggingCategory>
#include <QString>

Q_LOGGING_CATEGORY(lcPlatform, "pomuru.platform", QtInfoMsg)

namespace app {

namespace {

QtMessageHandler passOn = nullptr;

bool isRuntimeDirNotice(const QString &message)
{
    return message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

// A screen reader asks after a control a moment after an event about it; a
// box the player has just closed may be gone by then. Qt 6.8 warns of every
// such late question, which is the reader's race, not a fault of the game.
bool isLateReaderQuestion(const QMessageLogContext &context, const QString &message)
{
    return context.category && qstrcmp(context.category, "qt.accessibility.atspi") == 0
        && message.startsWith(QLatin1String("Could not find accessible on path"));
}

void filterNotices(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && (isRuntimeDirNotice(message) || isLateReaderQuestion(context, message))) {
        // Told straight to the next handler: Qt does not route a message
        // logged from inside a handler.
        if (lcPlatform().isDebugEnabled())
            passOn(QtDebugMsg, context, message);
        return;
    }
    passOn(type, context, message);
}

} // namespace

void installPlatformNoticeFilter()
{
    passOn = qInstallMessageHandler(filterNotices);
}

} // namespace app
