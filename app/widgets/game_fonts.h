#pragma once
// The fonts the windows ask for by their Japanese names, and the IPA fonts
// that stand in for them here.

#include <QFont>

namespace app::fonts {

inline constexpr const char *kPGothic = "ＭＳ Ｐゴシック"; // proportional
inline constexpr const char *kGothic = "ＭＳ ゴシック";    // fixed pitch
// English menus: the Japanese faces draw "…" as a centred, full-width "···".
inline constexpr const char *kLatin = "DejaVu Sans"; // proportional

// Maps the two names to IPAPGothic and IPAGothic. Without this fontconfig
// hands out a Latin font whose fallback may pick the brush font for kanji.
void installSubstitutions();

QFont pGothic(qreal pointSize, bool bold = false, bool italic = false);
QFont gothic(qreal pointSize, bool bold = false, bool italic = false);

// The fixed-pitch face the design gives a text, or, for a text with no
// Japanese in it (its English), the proportional face of the same size:
// Latin letters in the fixed-pitch face read as a typewriter's.
QFont gothicFor(const QString &text, qreal pointSize, bool bold = false, bool italic = false);

// The toolkit's default font of the buttons, menus and the message panel.
QFont standard();

// The menus' face for a menu text: the standard face for Japanese, or, for
// its English, a Latin proportional face of the same size, in which "…"
// sits on the line as English writes it.
QFont menuFor(const QString &text);

} // namespace app::fonts
