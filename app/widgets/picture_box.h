#pragma once
// A picture box: a container, with or without a sunken frame, whose
// children stand inside the frame and are clipped to it. Its windowless
// controls are painted by a function given to it; its windowed controls are
// children of inside().

#include <QFrame>

#include <functional>

namespace app {

// The inside of a picture box, or any surface that paints windowless controls.
class Canvas : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter &)>;
    explicit Canvas(QWidget *parent, QColor background = {});
    void setPainter(Painter paint) { painter = std::move(paint); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Painter painter;
};

class PictureBox : public QFrame {
    Q_OBJECT
public:
    enum class Border { None, SunkenSingle };
    PictureBox(QWidget *parent, const QString &name, const QRect &outerGeometry, Border border,
               QColor background);

    Canvas *inside() const { return canvas; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Canvas *canvas;
};

} // namespace app
