#pragma once
// The graduation window: the certificate and "終了", which ends the game.

#include <QPixmap>
#include <QWidget>

namespace app {

class CommandButton;

class Sotugyo : public QWidget {
    Q_OBJECT
public:
    Sotugyo();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Command1_Click();

    CommandButton *Command1;
    QPixmap certificate;
};

} // namespace app
