// The floor the game's start-up is measured against: the least a Qt Widgets
// and Multimedia program of this kind does before its first window is on
// screen: an application, one window with one label of Japanese text, and
// one sound effect. It ends after its first paint, as the game does under
// the bench (see first_paint_exit.h).

#include "app/first_paint_exit.h"

#include <QApplication>
#include <QLabel>
#include <QSoundEffect>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("ポムル"), &window));
    QSoundEffect effect;
    if (app::exitAfterSplashRequested())
        app::exitAfterFirstPaint();
    window.show();
    return QApplication::exec();
}
