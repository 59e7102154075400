#pragma once
// The last row of the game's dialogs (help, settings, records): one button
// that closes the dialog; the dialog keeps the size of what it holds, and
// its parts are named for a screen reader.

class QDialog;
class QString;
class QVBoxLayout;

namespace app {

// Adds the row under what `layout` holds so far; `closeText` is the
// button's text in the dialog's own translation.
void addCloseRow(QDialog *dialog, QVBoxLayout *layout, const QString &closeText);

} // namespace app
