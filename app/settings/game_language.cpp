#include "app/settings/game_language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <string>

namespace app {

Language languageFor(const QStringList &uiLanguages)
{
    const QString first = uiLanguages.value(0);
    // Qt names the C and POSIX locales "C"; an empty list means nothing is set.
    if (first.isEmpty() || first == QLatin1String("C") || first == QLatin1String("POSIX"))
        return Language::Japanese;
    const QString language = first.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
    return language.compare(QLatin1String("ja"), Qt::CaseInsensitive) == 0 ? Language::Japanese
                                                                           : Language::English;
}

Language languageFor(LanguageChoice choice, const QStringList &uiLanguages)
{
    switch (choice) {
    case LanguageChoice::Japanese: return Language::Japanese;
    case LanguageChoice::English: return Language::English;
    case LanguageChoice::Desktop: break;
    }
    return languageFor(uiLanguages);
}

Language installGameLanguage(QCoreApplication &application, LanguageChoice choice)
{
    const Language language = languageFor(choice, QLocale::system().uiLanguages());
    if (language == Language::Japanese)
        return language;
    auto english = std::make_unique<QTranslator>();
    if (!english->load(QStringLiteral(":/i18n/pomuru_en.qm"))) {
        qWarning("pomuru: the English texts are missing; the game speaks Japanese");
        return Language::Japanese;
    }
    english->setParent(&application); // it lives as long as the application
    QCoreApplication::installTranslator(english.release());
    return language;
}

namespace {

// The level table's announcements and level display, the examiner's lines
// and the erase's box, word for word as the rules have them.
constexpr const char *kExamTexts[] = {
    QT_TRANSLATE_NOOP("exam", "レベル１を開始します"),
    QT_TRANSLATE_NOOP("exam", "レベル２を開始します"),
    QT_TRANSLATE_NOOP("exam", "レベル３を開始します"),
    QT_TRANSLATE_NOOP("exam", "レベル４を開始します"),
    QT_TRANSLATE_NOOP("exam", "レベル５を開始します"),
    QT_TRANSLATE_NOOP("exam", "レベル６を開始します"),
    QT_TRANSLATE_NOOP("exam", "最終試験を開始します"),
    QT_TRANSLATE_NOOP("exam", "最終"),
    QT_TRANSLATE_NOOP("exam", "まずは小手調べに、ポムル一つからやってみよう。がんばれよ。"),
    QT_TRANSLATE_NOOP("exam", "再挑戦、がんばりたまえ"),
    QT_TRANSLATE_NOOP("exam", "次のレベルでは、ポムルが２つになるぞ。"),
    QT_TRANSLATE_NOOP("exam", "今度は再び、ポムル一つだ。ただし天井が降りてくるぞ。"),
    QT_TRANSLATE_NOOP("exam", "もう少し、天井の落下速度を早くするぞ。"),
    QT_TRANSLATE_NOOP("exam", "横から来る毒蟲に刺されないうちに、ポムルでつぶすんだ。"),
    QT_TRANSLATE_NOOP("exam", "ポムル２つと落ちる天井だ。屈折のタイミングを良くみろよ。"),
    QT_TRANSLATE_NOOP("exam", "さあ、最後のテストだ。難しいが、あきらめずにがんばってくれ。"),
    QT_TRANSLATE_NOOP("exam", "おめでとう。君は、見事に合格だ。"),
    QT_TRANSLATE_NOOP("exam", " 消　去　完　了"),
};

} // namespace

std::span<const char *const> examTextSources()
{
    return kExamTexts;
}

QString examText(std::string_view japanese)
{
    // The rules' texts are UTF-8 literals or copies of them; translate()
    // wants a terminated string.
    const std::string source(japanese);
    return QCoreApplication::translate("exam", source.c_str());
}

} // namespace app
