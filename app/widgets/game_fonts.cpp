#include "app/widgets/game_fonts.h"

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

QFont standard()
{
    // The system font of the desktops the game was made for.
    return pGothic(9);
}

} // namespace app::fonts
