// Which language the game speaks for the desktop's preferred languages, as
// Qt reads them from LANGUAGE, LC_ALL, LC_MESSAGES and LANG; and the rules'
// texts the windows translate, all of them known to the translation.

#include "app/game_language.h"
#include "exam/level_table.h"

#include <QTest>

#include <set>
#include <string>

using app::Language;

class LanguageChoice : public QObject {
    Q_OBJECT

private slots:
    void firstPreferredLanguageDecides_data();
    void firstPreferredLanguageDecides();
    void everyTextOfTheRulesIsListedForTranslation();
};

void LanguageChoice::firstPreferredLanguageDecides_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<Language>("language");

    // What Qt 6.4 gives for LANG=ja_JP.UTF-8, LANGUAGE=ja and the like.
    QTest::newRow("ja_JP") << QStringList{"ja-JP", "ja-Jpan-JP", "ja"} << Language::Japanese;
    QTest::newRow("LANGUAGE=ja") << QStringList{"ja", "ja-Jpan-JP", "ja-JP"} << Language::Japanese;
    QTest::newRow("ja with an underscore") << QStringList{"ja_JP"} << Language::Japanese;
    QTest::newRow("JA in capitals") << QStringList{"JA-JP"} << Language::Japanese;
    QTest::newRow("Japanese, then French") << QStringList{"ja", "fr"} << Language::Japanese;
    // No language set: LANG, LC_ALL unset or C, POSIX, C.UTF-8 all read "C".
    QTest::newRow("C") << QStringList{"C"} << Language::Japanese;
    QTest::newRow("POSIX") << QStringList{"POSIX"} << Language::Japanese;
    QTest::newRow("nothing") << QStringList{} << Language::Japanese;
    QTest::newRow("an empty name") << QStringList{""} << Language::Japanese;

    QTest::newRow("en_US") << QStringList{"en-US", "en-Latn-US", "en"} << Language::English;
    QTest::newRow("LANGUAGE=en") << QStringList{"en", "en-Latn-US", "en-US"} << Language::English;
    QTest::newRow("de_DE") << QStringList{"de-DE", "de-Latn-DE", "de"} << Language::English;
    QTest::newRow("French first, Japanese second") << QStringList{"fr", "fr-FR", "ja", "ja-JP"}
                                                   << Language::English;
    QTest::newRow("Javanese is not Japanese") << QStringList{"jv-ID"} << Language::English;
    QTest::newRow("jam is not ja") << QStringList{"jam"} << Language::English;
    QTest::newRow("Chinese") << QStringList{"zh-CN"} << Language::English;
}

void LanguageChoice::firstPreferredLanguageDecides()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(Language, language);
    QCOMPARE(app::languageFor(uiLanguages), language);
}

void LanguageChoice::everyTextOfTheRulesIsListedForTranslation()
{
    std::set<std::string> rules{std::string(exam::kFirstMessage), std::string(exam::kRetryMessage),
                                std::string(exam::kEraseMessage)};
    for (const exam::LevelEntry &entry : exam::kLevelTable) {
        rules.emplace(entry.announcement);
        if (entry.levelText.find_first_not_of("0123456789") != std::string_view::npos)
            rules.emplace(entry.levelText); // the numbers need no translation
    }
    for (std::string_view message : exam::kAdvanceMessages)
        rules.emplace(message);

    std::set<std::string> listed;
    for (const char *text : app::examTextSources())
        QVERIFY2(listed.emplace(text).second, text);
    for (const std::string &text : rules)
        QVERIFY2(listed.count(text), ("not listed: " + text).c_str());
    for (const std::string &text : listed)
        QVERIFY2(rules.count(text), ("not a text of the rules: " + text).c_str());
}

QTEST_APPLESS_MAIN(LanguageChoice)
#include "tst_language_choice.moc"
