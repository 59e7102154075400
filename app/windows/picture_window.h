#pragma once
// What the splash, briefing and graduation windows have in common: a
// frameless grey window with one picture painted under its controls.
// Closing it from the desktop unloads it, as the game's own buttons do.

#include "app/widgets/image_box.h"

#include <QPixmap>
#include <QWidget>

namespace app {

class PictureWindow : public QWidget {
    Q_OBJECT
public:
    struct Picture {
        const char *resource; // see picture_names.h
        QRect box;            // in the client area, in pixels
        Fit fit;
    };

    PictureWindow(const QString &objectName, const QString &caption, const Picture &picture);

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QPixmap pixmap;
    QRect box;
    Fit fit;
};

} // namespace app
