#pragma once
// The language the game speaks: Japanese, its own, or English. The Japanese
// texts are the source texts everywhere; English comes from the translation
// embedded in the game, chosen by the desktop's preferred languages.

#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>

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

// The game's English texts, loaded; nothing for Japanese (the source texts),
// or where the translation is missing (said on standard error).
std::unique_ptr<QTranslator> gameTranslation(Language language);

// `source`, a Japanese text of `context`, in the language of `english` when
// it is given (before there is an application to install it in), otherwise
// of the translation installed in the application (none: Japanese).
QString gameText(const char *context, const char *source, const QTranslator *english = nullptr);

// The desktop's language by QLocale::system().uiLanguages(), which can be
// asked before there is an application: for the command line's texts.
Language desktopLanguage();

// Chooses by the player's choice or, following the desktop, by
// QLocale::system().uiLanguages() and, for English, installs the game's
// translation in `application`. Call it before any window is made.
Language installGameLanguage(QCoreApplication &application, LanguageChoice choice = LanguageChoice::Desktop);

} // namespace app
