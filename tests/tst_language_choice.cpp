// Which language the game speaks for the desktop's preferred languages, as
// Qt reads them from LANGUAGE, LC_ALL, LC_MESSAGES and LANG; and the rules'
// texts the window translates, every one of them in the English.

#include "app/settings/game_language.h"
#include "app/windows/exam_text.h"
#include "exam/exam_texts.h"

#include <QTest>
#include <QTranslator>

#include <algorithm>
#include <set>
#include <string>

using app::Language;

// Checks how the game's language is chosen and that the rules' texts have their English. The
// table-driven tests hand language lists straight to `languageFor`, so the results do not hang on
// the environment of the test run: the first name in the list decides, and a choice made by the
// player overrides the list. The remaining test installs the English translation for its own
// duration and compares, id by id, what the translation holds with what the window's lookup shows.
// It needs an application object, but no display.
class LanguageChoice : public QObject {
    Q_OBJECT

private slots:
    void firstPreferredLanguageDecides_data();
    void firstPreferredLanguageDecides();
    void everyTextOfTheRulesHasItsEnglish();
    void playersChoiceComesBeforeTheDesktop_data();
    void playersChoiceComesBeforeTheDesktop();
};

void LanguageChoice::firstPreferredLanguageDecides_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<Language>("language");

    // What Qt 6.4 gives for LANG=ja_JP.UTF-8, LANGUAGE=ja and the like.
    QTest::newRow("ja_JP") << QStringList{"ja-JP", "ja-Jpan-JP", "ja"} << Language::Japanese;
    // The bare code comes first here, so a match must not depend on a region following it.
    QTest::newRow("LANGUAGE=ja") << QStringList{"ja", "ja-Jpan-JP", "ja-JP"} << Language::Japanese;
    QTest::newRow("ja with an underscore") << QStringList{"ja_JP"} << Language::Japanese;
    QTest::newRow("JA in capitals") << QStringList{"JA-JP"} << Language::Japanese;
    QTest::newRow("Japanese, then French") << QStringList{"ja", "fr"} << Language::Japanese;
    // No language set: LANG, LC_ALL unset or C, POSIX, C.UTF-8 all read "C".
    QTest::newRow("C") << QStringList{"C"} << Language::Japanese;
    QTest::newRow("POSIX") << QStringList{"POSIX"} << Language::Japanese;
    // With an empty list there is no first name to read, and the answer must still be Japanese.
    QTest::newRow("nothing") << QStringList{} << Language::Japanese;
    QTest::newRow("an empty name") << QStringList{""} << Language::Japanese;

    QTest::newRow("en_US") << QStringList{"en-US", "en-Latn-US", "en"} << Language::English;
    QTest::newRow("LANGUAGE=en") << QStringList{"en", "en-Latn-US", "en-US"} << Language::English;
    // English is also the answer for languages that are neither Japanese nor English.
    QTest::newRow("de_DE") << QStringList{"de-DE", "de-Latn-DE", "de"} << Language::English;
    // Japanese further down the list does not count, even though the game could speak it.
    QTest::newRow("French first, Japanese second") << QStringList{"fr", "fr-FR", "ja", "ja-JP"}
                                                   << Language::English;
    QTest::newRow("Javanese is not Japanese") << QStringList{"jv-ID"} << Language::English;
    // This code begins with the letters "ja", so the language part has to be compared whole, not
    // as a prefix.
    QTest::newRow("jam is not ja") << QStringList{"jam"} << Language::English;
    QTest::newRow("Chinese") << QStringList{"zh-CN"} << Language::English;
}

void LanguageChoice::firstPreferredLanguageDecides()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(Language, language);
    QCOMPARE(app::languageFor(uiLanguages), language);
}

void LanguageChoice::playersChoiceComesBeforeTheDesktop_data()
{
    // The type is written with app:: because the bare name means this test class here.
    QTest::addColumn<app::LanguageChoice>("choice");
    QTest::addColumn<QStringList>("desktop");
    QTest::addColumn<app::Language>("expected");
    const QStringList japanese{QStringLiteral("ja-JP")};
    // Japanese stands second on purpose: following the desktop must still give English.
    const QStringList german{QStringLiteral("de-DE"), QStringLiteral("ja")};
    QTest::newRow("desktop, Japanese") << app::LanguageChoice::Desktop << japanese << app::Language::Japanese;
    QTest::newRow("desktop, German") << app::LanguageChoice::Desktop << german << app::Language::English;
    QTest::newRow("English on a Japanese desktop") << app::LanguageChoice::English << japanese << app::Language::English;
    QTest::newRow("日本語 on a German desktop") << app::LanguageChoice::Japanese << german << app::Language::Japanese;
    QTest::newRow("日本語 on a Japanese desktop") << app::LanguageChoice::Japanese << japanese << app::Language::Japanese;
}

void LanguageChoice::playersChoiceComesBeforeTheDesktop()
{
    QFETCH(app::LanguageChoice, choice);
    QFETCH(QStringList, desktop);
    QFETCH(app::Language, expected);
    QCOMPARE(app::languageFor(choice, desktop), expected);
}

// Two lookups are compared for each id: the translator asked directly, and `examText` as the
// window uses it. A text missing from the translation, or one the window looks up differently,
// fails here with its source text as the message.
void LanguageChoice::everyTextOfTheRulesHasItsEnglish()
{
    // The English as the game installs it.
    auto *english = new QTranslator(QCoreApplication::instance());
    QVERIFY(english->load(QStringLiteral(":/i18n/pomuru_en.qm")));
    QVERIFY(QCoreApplication::installTranslator(english));

    std::set<std::string> sources;
    for (std::size_t i = 0; i < exam::kTextCount; ++i) {
        const auto id = static_cast<exam::TextId>(i);
        const char *source = exam::sourceText(id);
        // Translations are found by context and source text, so two ids sharing one text could not
        // be given different English.
        QVERIFY2(sources.emplace(source).second, source); // one text, one id
        // An empty result means that the translation has no entry for this text.
        const QString translation = english->translate("exam", source);
        const QString shown = app::examText(id);
        // Untranslated ids must have no entry at all, and the window must show their source
        // unchanged.
        if (!exam::translated(id)) {
            // The level display's digits: the same in both languages.
            QVERIFY2(translation.isEmpty(), source);
            QCOMPARE(shown, QString::fromUtf8(source));
            continue;
        }
        QVERIFY2(!translation.isEmpty(), source);
        // Kana, kanji, Japanese punctuation and full-width forms all have code units from 0x2E80
        // up, so one such character left in the English fails the check.
        QVERIFY2(std::all_of(translation.begin(), translation.end(), [](QChar c) { return c.unicode() < 0x2E80; }),
                 qPrintable(translation)); // no Japanese left in it
        QCOMPARE(shown, translation);
    }
    // The translator is installed for the whole application, so it is taken out again before the
    // next test.
    QVERIFY(QCoreApplication::removeTranslator(english));
}

QTEST_GUILESS_MAIN(LanguageChoice)
#include "tst_language_choice.moc"
