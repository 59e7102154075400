#include "app/widgets/game_fonts.h"

#include <algorithm>

namespace app::fonts {

void installSubstitutions()
{
    QFont::insertSubstitution(QString::fromUtf8(kPGothic), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QString::fromUtf8(kGothic), QStringLiteral("IPAGothic"));
}

// Sizes are points at 96 dots per inch, the scale of the layout's twips, so
// that a text fits its box whatever resolution the display reports.
static QFont make(const char *family, qreal pointSize, bool bold, bool italic)
{
    QFont font(QString::fromUtf8(family));
    font.setPixelSize(qRound(pointSize * 96 / 72));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont pGothic(qreal pointSize, bool bold, bool italic)
{
    return make(kPGothic, pointSize, bold, italic);
}

QFont gothic(qreal pointSize, bool bold, bool italic)
{
    return make(kGothic, pointSize, bold, italic);
}

// Kana and kanji lie above U+2E80; English and its punctuation (with "…",
// U+2026) below.
static bool hasJapanese(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x2E80; });
}

QFont gothicFor(const QString &text, qreal pointSize, bool bold, bool italic)
{
    return hasJapanese(text) ? gothic(pointSize, bold, italic) : pGothic(pointSize, bold, italic);
}

QFont standard()
{
    // The system font of the desktops the game was made for.
    return pGothic(9);
}

QFont menuFor(const QString &text)
{
    return hasJapanese(text) ? standard() : make(kLatin, 9, false, false);
}

} // namespace app::fonts
