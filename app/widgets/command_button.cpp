#include "app/widgets/command_button.h"

#include <QKeyEvent>

namespace app {

CommandButton::CommandButton(QWidget *parent, const QString &name, const QString &caption,
                             const QRect &geometry)
    : QPushButton(caption, parent)
{
    setObjectName(name);
    setGeometry(geometry);
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent *event)
{
    // Outside a dialog QPushButton ignores Enter; a focused command button
    // is pressed by it all the same.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace app
