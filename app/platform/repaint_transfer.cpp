/*
 * Switches off shared-memory painting in Qt's X11 platform plugin through an environment variable.
 */
#include "app/platform/repaint_transfer.h"

#include <QByteArray>
#include <QtGlobal>

namespace app {

void sendRepaintsOverTheConnection()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
}

} // namespace app
