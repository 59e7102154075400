#pragma once
// The keyboard goes back to the window that opened a dialog of the game
// (the help, the settings, About, a message box) when the dialog closes,
// whether by Escape, by its button or by its close box: the player goes on
// typing where they were. Some desktops leave the keyboard nowhere when a
// window goes; the game does not wait for the player's click.
//
// The dialog is also kept over its opener (transient for it), so that the
// desktop knows whose it is. The keyboard is given back only when the dialog
// had it, or no window of the game has it: if the player went to another
// program meanwhile, it stays there.

#include <QObject>
#include <QPointer>

class QDialog;
class QWidget;

namespace app {

// The keyboard back to `opener`'s window now that `closing`, a window of
// the game, has gone; unless another window of the game took it, or
// `playerElsewhere`: the player went to another program meanwhile.
void giveKeyboardBack(QWidget *opener, const QObject *closing, bool playerElsewhere);

class OpenerFocus : public QObject {
public:
    // Watches `dialog`, opened from `opener`'s window; lives as long as the
    // dialog. Neither is owned.
    OpenerFocus(QDialog *dialog, QWidget *opener);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dialogClosed();

    QDialog *dialog;
    QPointer<QWidget> opener;
    bool playerElsewhere = false; // the dialog lost the keyboard to another program
};

} // namespace app
