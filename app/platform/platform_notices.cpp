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

void filterNotices(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && isRuntimeDirNotice(message)) {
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
