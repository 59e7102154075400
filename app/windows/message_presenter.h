#pragma once
// The game's message boxes: title "ポムル", the text, one OK button, no
// icon, modal. The examination window shows them through this interface so
// that tests can answer them without a nested event loop.

#include <QPointer>
#include <QString>

#include <memory>

class QMessageBox;
class QWidget;

namespace app {

class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    // Shows `text` over `owner` and returns once the box is closed.
    virtual void present(QWidget *owner, const QString &text) = 0;
    // Closes the open box, if any, as its OK button would.
    virtual void dismiss() = 0;
};

// A message box of the game, ready to be shown.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget *owner, const QString &text);

class MessageBoxPresenter : public MessagePresenter {
public:
    void present(QWidget *owner, const QString &text) override;
    void dismiss() override;

private:
    QPointer<QMessageBox> openBox;
};

} // namespace app
