#pragma once
// The game's message boxes: title "ポムル", the text, one OK button, no
// icon, modal to the window they are over. The examination window shows
// them through this interface so that tests can answer them themselves.
// Nothing waits for a box: its answer comes back through `answered`, and
// meanwhile the window goes on handling its events.

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

namespace app {

class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    // Shows `text` over `owner`; `answered` is called once the box has been
    // closed (at once, before present() returns, if it needs no player).
    // Not called if the owner goes first.
    virtual void present(QWidget *owner, const QString &text, std::function<void()> answered) = 0;
    // Closes the open box, if any, as its OK button would.
    virtual void dismiss() = 0;
};

// A message box of the game, ready to be shown.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget *owner, const QString &text);

class MessageBoxPresenter : public MessagePresenter {
public:
    void present(QWidget *owner, const QString &text, std::function<void()> answered) override;
    void dismiss() override;

private:
    QPointer<QMessageBox> openBox;
};

} // namespace app
