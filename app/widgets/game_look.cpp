#include "app/widgets/game_look.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleHints>
#include <QWidget>

#include <array>

namespace app::look {

namespace {

struct Rgba {
    int red, green, blue, alpha = 255;
    QColor colour() const { return QColor(red, green, blue, alpha); }
};

struct RoleColours {
    QPalette::ColorRole role;
    Rgba normal;   // active and inactive windows alike
    Rgba disabled;
};

// The game's panels, buttons and labels share one grey with its windows, as
// on the classic desktops it was drawn for; Qt's own light grey would stand
// out as pale patches on the grey windows. The bevels are those Fusion draws
// for Qt's light palette, black text on white boxes.
constexpr Rgba kButtonFace{192, 192, 192};
constexpr std::array<RoleColours, 21> kRoles{{
    {QPalette::WindowText, {0, 0, 0}, {190, 190, 190}},
    {QPalette::Button, kButtonFace, kButtonFace},
    {QPalette::Light, {255, 255, 255}, {255, 255, 255}},
    {QPalette::Midlight, {202, 202, 202}, {202, 202, 202}},
    {QPalette::Dark, {159, 159, 159}, {190, 190, 190}},
    {QPalette::Mid, {184, 184, 184}, {184, 184, 184}},
    {QPalette::Text, {0, 0, 0}, {190, 190, 190}},
    {QPalette::BrightText, {255, 255, 255}, {255, 255, 255}},
    {QPalette::ButtonText, {0, 0, 0}, {190, 190, 190}},
    {QPalette::Base, {255, 255, 255}, {239, 239, 239}},
    {QPalette::Window, kButtonFace, kButtonFace},
    {QPalette::Shadow, {118, 118, 118}, {177, 177, 177}},
    {QPalette::Highlight, {48, 140, 198}, {145, 145, 145}},
    {QPalette::HighlightedText, {255, 255, 255}, {255, 255, 255}},
    {QPalette::Link, {0, 0, 255}, {0, 0, 255}},
    {QPalette::LinkVisited, {255, 0, 255}, {255, 0, 255}},
    {QPalette::AlternateBase, {247, 247, 247}, {247, 247, 247}},
    {QPalette::NoRole, {0, 0, 0}, {0, 0, 0}},
    {QPalette::ToolTipBase, {255, 255, 220}, {255, 255, 220}},
    {QPalette::ToolTipText, {0, 0, 0}, {0, 0, 0}},
    {QPalette::PlaceholderText, {0, 0, 0, 128}, {0, 0, 0, 128}},
}};

} // namespace

QColor grey()
{
    return kButtonFace.colour();
}

QColor blue()
{
    return QColor(0, 0, 255);
}

void setUpWindow(QWidget *window, const QString &objectName, const QString &title)
{
    window->setObjectName(objectName);
    window->setWindowTitle(title);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, grey());
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

QString styleName()
{
    return QStringLiteral("Fusion");
}

QPalette palette()
{
    QPalette palette;
    for (const RoleColours &entry : kRoles) {
        palette.setColor(QPalette::Active, entry.role, entry.normal.colour());
        palette.setColor(QPalette::Inactive, entry.role, entry.normal.colour());
        palette.setColor(QPalette::Disabled, entry.role, entry.disabled.colour());
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // Qt 6.6 added the accent; it follows the highlight, as before it.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Accent, palette.color(group, QPalette::Highlight));
#endif
    return palette;
}

void apply(QApplication &application)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Asks the desktop's theme for its light colours, which Fusion's few
    // drawings of its own follow.
    application.styleHints()->setColorScheme(Qt::ColorScheme::Light);
#endif
    // The style first: setting it hands the application its standard palette.
    if (QStyle *style = QStyleFactory::create(styleName()))
        QApplication::setStyle(style); // the application owns it
    application.setPalette(palette());
}

} // namespace app::look
