// What the sound tells the player, in both languages: each notice the game
// words, as it has always said it in English and in Japanese, one line
// each; the cue player's own lines from its table, in the language the game
// hands it, relayed as they are; the cue player run by hand says so in the
// desktop's language.

#include "app/settings/game_language.h"
#include "app/sound_notices.h"
#include "sound/cue_player_words.h"

#include <QProcess>
#include <QTest>
#include <QTranslator>

#include <algorithm>
#include <memory>

using sound::CueLanguage;
using sound::CueLoss;
using Notice = sound::SoundNotice;

// Checks the wording of sound messages at three levels: the notices built by the game, the loss
// lines built for the cue player, and the message the cue player prints when started directly. The
// first two are table tests in which each row carries its expected English and Japanese text.
// English notices need a translator, loaded once before the tests and shared by them, while
// Japanese is what comes out without one. The last test starts the real program with a controlled
// environment and reads its error output. Declaring the metatype lets a whole notice travel as a
// column of test data.
Q_DECLARE_METATYPE(sound::SoundNotice)

namespace {

// Looks for a UTF-16 unit at or above 0x2E80, a range that holds kana and kanji: 音 (U+97F3)
// counts, while é (U+00E9) does not. An empty text gives false.
bool hasJapanese(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x2E80; });
}

} // namespace

// Qt Test runs initTestCase first, then the slots in the order declared, and pairs each test with
// the function of the same name ending in _data.
class SoundNoticesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void eachNoticeInEachLanguage_data();
    void eachNoticeInEachLanguage();
    void theCuePlayersLinesInEachLanguage_data();
    void theCuePlayersLinesInEachLanguage();
    void theCuePlayerRunByHand_data();
    void theCuePlayerRunByHand();

private:
    // Owned here for the life of the test object; the functions under test only get the raw
    // pointer.
    std::unique_ptr<QTranslator> english;
};

void SoundNoticesTest::initTestCase()
{
    english = app::gameTranslation(app::Language::English);
    // A failure here makes Qt Test skip the remaining tests, so they do not run with a null
    // translator, which would yield Japanese where English is expected.
    QVERIFY(english);
}

void SoundNoticesTest::eachNoticeInEachLanguage_data()
{
    QTest::addColumn<Notice>("notice");
    QTest::addColumn<QString>("inEnglish");
    QTest::addColumn<QString>("inJapanese");
    // Fills in the kind shared by all the loss rows. Rows without a detail or program leave those
    // fields empty.
    const auto silent = [](Notice::Loss loss, const QString &detail = {}, const QString &program = {}) {
        return Notice{.kind = Notice::Kind::Silent, .loss = loss, .detail = detail, .program = program};
    };
    const QString goesOn = QStringLiteral(": the game goes on silently and plays its sounds again once they are back.");
    // The Japanese tail starts with the closing bracket, while the English rows close their own
    // before goesOn. A Japanese row therefore ends with its bracket still open.
    const QString goesOnJa = QStringLiteral("）：ゲームは音なしで続け、音が戻ったらまた鳴らします。");
    // The detail is already a finished phrase and appears unchanged in both languages; only the
    // words before it differ.
    QTest::newRow("a file not used") << Notice{.kind = Notice::Kind::FileNotUsed, .detail = QStringLiteral("/s/x.WAV is empty")}
                                     << "Sound file not used: /s/x.WAV is empty"
                                     << "使わない効果音のファイル：/s/x.WAV is empty";
    QTest::newRow("back") << Notice{.kind = Notice::Kind::Back} << "Sound is back." << "音が戻りました。";
    QTest::newRow("no server") << silent(Notice::Loss::NoServer) << "No sound (no sound server is running)" + goesOn
                               << "音が出ません（音のサーバーが動いていません" + goesOnJa;
    QTest::newRow("no answer") << silent(Notice::Loss::ServerDoesNotAnswer)
                               << "No sound (the sound server does not answer)" + goesOn
                               << "音が出ません（音のサーバーが答えません" + goesOnJa;
    QTest::newRow("stuck") << silent(Notice::Loss::PlayerStuck) << "No sound (the cue player is stuck)" + goesOn
                           << "音が出ません（効果音のプレーヤーが動かなくなりました" + goesOnJa;
    QTest::newRow("stopped") << silent(Notice::Loss::PlayerStopped) << "No sound (the cue player stopped)" + goesOn
                             << "音が出ません（効果音のプレーヤーが終わりました" + goesOnJa;
    QTest::newRow("no socket") << silent(Notice::Loss::NoSocket, QStringLiteral("Too many open files"))
                               << "No sound (cannot make a socket for the cue player: Too many open files)" + goesOn
                               << "音が出ません（効果音のプレーヤーへのソケットを作れません：Too many open files" + goesOnJa;
    // The only row that uses program. Both languages name the program first and the system's
    // reason last, although the Japanese puts the verb between them.
    QTest::newRow("cannot start") << silent(Notice::Loss::CannotStart, QStringLiteral("No such file or directory"),
                                            QStringLiteral("/usr/lib/pomuru/pomuru-cues"))
                                  << "No sound (cannot start /usr/lib/pomuru/pomuru-cues: No such file or directory)" + goesOn
                                  << "音が出ません（/usr/lib/pomuru/pomuru-cues を起動できません：No such file or directory"
                                         + goesOnJa;
    // The player's own line comes in the game's language already.
    QTest::newRow("the player's word") << silent(Notice::Loss::PlayerSaid, QStringLiteral("the sound stream stopped playing"))
                                       << "No sound (the sound stream stopped playing)" + goesOn
                                       << "音が出ません（the sound stream stopped playing" + goesOnJa;
}

void SoundNoticesTest::eachNoticeInEachLanguage()
{
    QFETCH(Notice, notice);
    QFETCH(QString, inEnglish);
    QFETCH(QString, inJapanese);
    // The same notice goes through twice, and the translator alone decides the language: with it
    // the text is English, without it Japanese.
    QCOMPARE(app::soundNotice(notice, english.get()), inEnglish);
    QCOMPARE(app::soundNotice(notice), inJapanese); // no translation installed here
    // The players are handed the same words and the language of their process.
    QCOMPARE(app::soundTalk(app::Language::English, english.get()).words(notice), inEnglish);
    // No translator is passed here, so the code comes from the language argument and not from
    // whether a translation is loaded.
    QCOMPARE(app::soundTalk(app::Language::English).language, QStringLiteral("en"));
    QCOMPARE(app::soundTalk(app::Language::Japanese).language, QStringLiteral("ja"));
}

void SoundNoticesTest::theCuePlayersLinesInEachLanguage_data()
{
    // The loss travels as a plain int, so the enum needs no metatype of its own; the test casts it
    // back.
    QTest::addColumn<int>("loss");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("inEnglish");
    QTest::addColumn<QString>("inJapanese");
    QTest::newRow("no server") << int(CueLoss::NoServer) << "Connection refused" << "no sound server: Connection refused"
                               << "音のサーバーがありません：Connection refused";
    QTest::newRow("went away") << int(CueLoss::ServerWentAway) << "Connection terminated"
                               << "the sound server went away: Connection terminated"
                               << "音のサーバーがいなくなりました：Connection terminated";
    QTest::newRow("stream failed") << int(CueLoss::StreamFailed) << "x" << "the sound stream failed: x"
                                   << "音のストリームが失敗しました：x";
    QTest::newRow("cannot make") << int(CueLoss::CannotMakeStream) << "x" << "cannot make a sound stream: x"
                                 << "音のストリームを作れません：x";
    QTest::newRow("cannot open") << int(CueLoss::CannotOpenStream) << "x" << "cannot open a sound stream: x"
                                 << "音のストリームを開けません：x";
    QTest::newRow("takes none") << int(CueLoss::StreamTakesNoSound) << "x" << "the sound stream takes no sound: x"
                                << "音のストリームが音を受け取りません：x";
    // This row and the two after it have an empty detail, and their expected lines end without a
    // colon.
    QTest::newRow("no library") << int(CueLoss::LibraryCannotStart) << "" << "the sound library cannot start"
                                << "音のライブラリーを始められません";
    QTest::newRow("not started") << int(CueLoss::StreamNotStarted) << ""
                                 << "the sound server does not start the stream" << "音のサーバーがストリームを始めません";
    // The English line here is the very text that the notice table passes in as the player's own
    // word, so the two tables should change together.
    QTest::newRow("stopped") << int(CueLoss::StreamStopped) << "" << "the sound stream stopped playing"
                             << "音のストリームが止まりました";
}

void SoundNoticesTest::theCuePlayersLinesInEachLanguage()
{
    QFETCH(int, loss);
    QFETCH(QString, detail);
    QFETCH(QString, inEnglish);
    QFETCH(QString, inJapanese);
    const std::string said = sound::cueLossLine(CueLoss(loss), detail.toStdString(), CueLanguage::English);
    QCOMPARE(QString::fromStdString(said), inEnglish);
    // The comparison above trusts the table's expected text; this also catches Japanese that
    // slipped into both the English column and the code. It works because the details in the rows
    // are plain ASCII.
    QVERIFY(!hasJapanese(QString::fromStdString(said)));
    QCOMPARE(QString::fromStdString(sound::cueLossLine(CueLoss(loss), detail.toStdString(), CueLanguage::Japanese)),
             inJapanese);
}

void SoundNoticesTest::theCuePlayerRunByHand_data()
{
    // Each entry is a NAME=value string, added to an environment from which the language variables
    // have been cleared.
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("says");
    // The two variables disagree on purpose: the language handed over by the game must win over
    // the desktop's. The next row tries the opposite pair.
    QTest::newRow("handed English") << QStringList{"POMURU_CUES_LANGUAGE=en", "LANGUAGE=ja"}
                                    << "pomuru-cues is started by the game; it is not run by hand";
    QTest::newRow("handed Japanese") << QStringList{"POMURU_CUES_LANGUAGE=ja", "LANGUAGE=en"}
                                     << "pomuru-cues はゲームが起動します。手で実行するものではありません";
    // LANGUAGE holds a list in order of preference, split by colons. With nothing handed over,
    // en_GB comes before ja and gives English.
    QTest::newRow("an English desktop") << QStringList{"LANGUAGE=en_GB:ja"}
                                        << "pomuru-cues is started by the game; it is not run by hand";
    // The C locale names no language, and the expected answer is then Japanese rather than
    // English.
    QTest::newRow("the C locale") << QStringList{"LC_ALL=C.UTF-8"}
                                  << "pomuru-cues はゲームが起動します。手で実行するものではありません";
}

void SoundNoticesTest::theCuePlayerRunByHand()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, says);
    // Starts from the real environment so the program keeps whatever else it needs to run, such as
    // library paths.
    QProcessEnvironment session = QProcessEnvironment::systemEnvironment();
    // Without this, the locale of the machine running the tests could decide the outcome, and a
    // row that sets one variable would not test that variable alone.
    for (const char *variable : {"POMURU_CUES_LANGUAGE", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        session.remove(QString::fromLatin1(variable));
    // The name is the part before the first equals sign and the value is everything after it:
    // LANGUAGE=en_GB:ja gives LANGUAGE and en_GB:ja.
    for (const QString &variable : environment)
        session.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    QProcess player;
    player.setProcessEnvironment(session);
    player.start(QStringLiteral(POMURU_CUES), {});
    // Also fails when the program could not be started, so the exit code below belongs to a
    // process that really ran.
    QVERIFY(player.waitForFinished(10000));
    QCOMPARE(player.exitCode(), 2);
    // Compares the whole error output, so an extra warning or a missing final newline fails the
    // row too.
    QCOMPARE(QString::fromUtf8(player.readAllStandardError()), says + QLatin1Char('\n'));
}

// A core application is enough here, since the tests compare text and start a process but open no
// window.
QTEST_GUILESS_MAIN(SoundNoticesTest)
#include "tst_sound_notices.moc"
