#pragma once
// While a modal message box is open, Qt drops the close box's request of the
// window that the box blocks. The examination window can be closed at any
// moment all the same, so on X11 that request is caught here and handed to
// the window.

#include "app/platform/desktop.h"

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace app::platform {

class BlockedCloseWatcher final : public QAbstractNativeEventFilter, public CloseWatch {
public:
    BlockedCloseWatcher(QWidget *window, std::function<void()> onCloseRequest);
    ~BlockedCloseWatcher() override;
    BlockedCloseWatcher(const BlockedCloseWatcher &) = delete;
    BlockedCloseWatcher &operator=(const BlockedCloseWatcher &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    QPointer<QWidget> window;
    std::function<void()> onCloseRequest;
    std::uint32_t wmProtocols = 0;
    std::uint32_t wmDeleteWindow = 0;
    bool installed = false;
};

} // namespace app::platform
