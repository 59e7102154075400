#pragma once
// The help window (the rules in short and every key) and the About window
// (version, licence, credits), in the game's language.

#include <QDialog>

namespace app {

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    enum class Page { Help, About };
    explicit HelpWindow(Page page, QWidget *parent = nullptr);

    // The page's text, as shown.
    static QString text(Page page);
};

} // namespace app
