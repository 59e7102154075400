/*
 * Settles whether the game speaks Japanese or English and supplies its texts. The player's choice
 * comes first, and the desktop's list counts only when that choice follows it. The language then
 * decides whether the embedded translation is loaded and installed; Japanese needs none, being the
 * source.
 */
#include "app/settings/game_language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace app {

Language languageFor(const QStringList &uiLanguages)
{
    // value(0) gives an empty string for an empty list, where first() would need an element.
    const QString first = uiLanguages.value(0);
    // Qt names the C and POSIX locales "C"; an empty list means nothing is set.
    if (first.isEmpty() || first == QLatin1String("C") || first == QLatin1String("POSIX"))
        return Language::Japanese;
    // Either separator may follow the language: "ja-JP" and "ja_JP" both leave "ja".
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

std::unique_ptr<QTranslator> gameTranslation(Language language)
{
    if (language == Language::Japanese)
        return nullptr;
    auto english = std::make_unique<QTranslator>();
    if (!english->load(QStringLiteral(":/i18n/pomuru_en.qm"))) {
        // Said in the language the game then speaks.
        qWarning("pomuru: 英語のテキストがありません：ゲームは日本語で話します");
        return nullptr;
    }
    return english;
}

QString gameText(const char *context, const char *source, const QTranslator *english)
{
    const QString text = english ? english->translate(context, source) : QCoreApplication::translate(context, source);
    // A translator asked directly gives an empty string for a text it lacks, so the source stands
    // in.
    return text.isEmpty() ? QString::fromUtf8(source) : text;
}

Language desktopLanguage()
{
    return languageFor(QLocale::system().uiLanguages());
}

Language installGameLanguage(QCoreApplication &application, LanguageChoice choice)
{
    const Language language = languageFor(choice, QLocale::system().uiLanguages());
    std::unique_ptr<QTranslator> english = gameTranslation(language);
    // A failed load also ends here, so the answer is the language really spoken, not the one
    // chosen.
    if (!english)
        return Language::Japanese;
    english->setParent(&application); // it lives as long as the application
    // installTranslator() takes no ownership; without release() the pointer would delete the
    // translator on return, though the application is already its parent.
    QCoreApplication::installTranslator(english.release());
    return language;
}

} // namespace app
