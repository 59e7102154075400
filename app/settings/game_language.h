#pragma once
// The language the game speaks: Japanese, its own, or English. The Japanese
// texts are the source texts everywhere; English comes from the translation
// embedded in the game, chosen by the desktop's preferred languages.

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace app {

enum class Language { Japanese, English };
// What the player chose in the settings: the desktop's language, or one.
enum class LanguageChoice { Desktop, Japanese, English };

// Japanese when the first preferred language is Japanese, and where no
// language is set at all (the C or POSIX locale); English for any other.
Language languageFor(const QStringList &uiLanguages);
// The player's choice, or the desktop's languages as above when following it.
Language languageFor(LanguageChoice choice, const QStringList &uiLanguages);

// Chooses by the player's choice or, following the desktop, by
// QLocale::system().uiLanguages() and, for English, installs the game's
// translation in `application`. Call it before any window is made.
Language installGameLanguage(QCoreApplication &application, LanguageChoice choice = LanguageChoice::Desktop);

} // namespace app
