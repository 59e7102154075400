// What the records store tells the player, worded by the game: every kind
// of notice in English as the game has always said it, and in Japanese, one
// line each, its path, reason and the name moved aside to in it; a path
// with a %1 in it is not taken for a value.

#include "app/records_notices.h"
#include "app/settings/game_language.h"

#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

using records::Notice;

// Lets a whole Notice be a column of the table, put in by addColumn and taken out by QFETCH.
Q_DECLARE_METATYPE(records::Notice)

class RecordsNoticesTest : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this once before the tests and skips them if it fails, so they can use the
    // English translation without checking it again.
    void initTestCase();
    void eachNoticeInEachLanguage_data();
    void eachNoticeInEachLanguage();

private:
    // Kept for the whole run, since the test passes it on as a plain pointer. It is not installed
    // in the application: that would put the call made without a translation into English too.
    std::unique_ptr<QTranslator> english;
};

void RecordsNoticesTest::initTestCase()
{
    english = app::gameTranslation(app::Language::English);
    QVERIFY(english);
}

// Each row has a notice and the text it must contain in either language. Many texts are only a
// part of the sentence, often cut at a colon, so wording beyond that part can change without
// failing the row.
void RecordsNoticesTest::eachNoticeInEachLanguage_data()
{
    QTest::addColumn<Notice>("notice");
    QTest::addColumn<QString>("inEnglish"); // %E: the system's reason
    QTest::addColumn<QString>("inJapanese");
    const std::string file = "/home/p/.local/share/pomuru/records";
    const std::string lock = "/home/p/.local/share/pomuru/records.lock";
    using Kind = Notice::Kind;
    // The same error serves all notices made here, so the test can put one reason in place of %E
    // in every row.
    const auto failure = [](Kind kind, const std::string &path) { return Notice{.kind = kind, .path = path, .error = EACCES}; };
    const auto link = [&](Notice::Link what) {
        return Notice{.kind = Kind::LinkLeftAlone, .path = lock, .link = what};
    };
    // What number means depends on the refusal: the line for Damaged, the limit in bytes for
    // TooLarge. The other refusals have no number in their sentence and pass 0.
    const auto aside = [&](Notice::Refusal why, long long number) {
        return Notice{.kind = Kind::MovedAside, .path = file, .refusal = why, .number = number,
                      .aside = "records.damaged-20270104T120000"};
    };
    QTest::newRow("a link")
        << link(Notice::Link::Link)
        << "/home/p/.local/share/pomuru/records.lock is a link; it is left alone and the records are kept until the "
           "game ends, not written"
        << "/home/p/.local/share/pomuru/records.lock はリンクです：そのままにして、記録はゲームの終わりまで書きません";
    // The Japanese stops at the colon here, where the row before goes on to the end. What is held
    // is the wording that tells this link from the others.
    QTest::newRow("a link to nothing") << link(Notice::Link::ToNothing)
                                       << "/home/p/.local/share/pomuru/records.lock is a link to nothing; it is left "
                                          "alone and the records are kept until the game ends, not written"
                                       << "/home/p/.local/share/pomuru/records.lock は何も指さないリンクです：";
    QTest::newRow("a link to another's") << link(Notice::Link::ToOther)
                                         << "/home/p/.local/share/pomuru/records.lock is a link to something other "
                                            "than this game's records; it is left alone"
                                         << "/home/p/.local/share/pomuru/records.lock はこのゲームの記録ではないものへのリンクです";
    QTest::newRow("no directory") << failure(Kind::CannotMakeDirectory, "/home/p/.local/share/pomuru")
                                  << "cannot make /home/p/.local/share/pomuru: %E; the records are kept until the game "
                                     "ends, not written"
                                  << "/home/p/.local/share/pomuru を作れません：%E。記録はゲームの終わりまで書きません";
    QTest::newRow("cannot read") << failure(Kind::CannotRead, file)
                                 << "cannot read " + QString::fromStdString(file)
                                        + ": %E; the records are kept and written when it can be read"
                                 << QString::fromStdString(file) + " を読めません：%E。";
    // The one row for a file moved aside that holds the sentence from the path to the end,
    // including the new name. The four after it begin behind the path and check just the reason
    // given.
    QTest::newRow("damaged, moved aside")
        << aside(Notice::Refusal::Damaged, 4)
        << "the records file /home/p/.local/share/pomuru/records was damaged at line 4; moved aside to "
           "records.damaged-20270104T120000, fresh records started"
        << "記録のファイル /home/p/.local/share/pomuru/records は壊れています（4 行目）：records.damaged-20270104T120000 "
           "に移して、新しい記録を始めました";
    QTest::newRow("too large, moved aside") << aside(Notice::Refusal::TooLarge, 65536)
                                            << "was larger than records can be (65536 bytes); moved aside"
                                            << "は記録としては大きすぎます（65536 バイトまで）：";
    QTest::newRow("not a file, moved aside") << aside(Notice::Refusal::NotAFile, 0) << "was not a file; moved aside"
                                             << "はファイルではありません：";
    QTest::newRow("not records, moved aside") << aside(Notice::Refusal::NotRecords, 0)
                                              << "was not a records file; moved aside" << "は記録のファイルではありません：";
    QTest::newRow("an unknown version, moved aside")
        << aside(Notice::Refusal::UnknownVersion, 0) << "was a records file of a version this game does not know;"
        << "はこのゲームの知らない版の記録のファイルです：";
    // The failures differ in what they promise about the records: kept until the game ends and not
    // written, as here, or kept and written later, as in the next two rows. The texts run far
    // enough to hold that part, at least in English.
    QTest::newRow("cannot move aside") << failure(Kind::CannotMoveAside, file)
                                       << "cannot move aside " + QString::fromStdString(file)
                                              + ": %E; the records are kept until the game ends, not written"
                                       << QString::fromStdString(file) + " を移せません：%E。";
    QTest::newRow("cannot write") << failure(Kind::CannotWrite, file)
                                  << "cannot write " + QString::fromStdString(file)
                                         + ": %E; the records are kept and written again at the next change"
                                  << QString::fromStdString(file) + " に書けません：%E。記録は次の変わり目にまた書きます";
    QTest::newRow("cannot write the lock") << failure(Kind::CannotWriteLock, lock)
                                           << "cannot write " + QString::fromStdString(lock)
                                                  + ": %E; the records are kept and written when it can be"
                                           << QString::fromStdString(lock) + " に書けません：%E。記録は書けるようになったら書きます";
    // Another game holding the lock is no system error, so the notice has no error set and its
    // text no %E. The row after it is the case where locking itself fails with a reason.
    QTest::newRow("the lock held") << Notice{.kind = Kind::LockHeld, .path = lock}
                                   << "the records are locked by another game (" + QString::fromStdString(lock)
                                          + "); this game's changes are kept and written when it lets go"
                                   << "記録は別のゲームがロックしています（" + QString::fromStdString(lock) + "）：";
    QTest::newRow("cannot lock") << failure(Kind::CannotLock, lock)
                                 << "cannot lock " + QString::fromStdString(lock)
                                        + ": %E; the records are kept and written when it can be"
                                 << QString::fromStdString(lock) + " をロックできません：%E。";
    QTest::newRow("recordings not ours")
        << Notice{.kind = Kind::RecordingsNotOurs, .path = "/r"}
        << "/r is not a directory of the game's (a link?); nothing in it is deleted"
        << "/r はゲームのディレクトリではありません（リンク？）：中のものは何も消しません";
    QTest::newRow("a recording that is a link") << Notice{.kind = Kind::RecordingIsALink, .path = "/r/play-1.txt"}
                                                << "/r/play-1.txt is a link; it is left alone"
                                                << "/r/play-1.txt はリンクです：そのままにします";
    // Uses refusal and number as a file moved aside does, but has no aside name, and the sentence
    // says only that the file cannot be read and why.
    QTest::newRow("--records, refused")
        << Notice{.kind = Kind::RefusedReadOnly, .path = file, .refusal = Notice::Refusal::Damaged, .number = 2}
        << "the records file " + QString::fromStdString(file) + " cannot be read: damaged at line 2"
        << "記録のファイル " + QString::fromStdString(file) + " は読めません：壊れています（2 行目）";
    QTest::newRow("--records, unreadable") << failure(Kind::CannotReadReadOnly, file)
                                           << "cannot read the records file " + QString::fromStdString(file) + ": %E"
                                           << "記録のファイル " + QString::fromStdString(file) + " を読めません：%E";
    // If the values were put in one after another, the %1 and %2 of this path could be taken for
    // places to fill. The path has to come out unchanged, with the reason behind it.
    QTest::newRow("a path with %1 in it") << Notice{.kind = Kind::CannotWrite, .path = "/tmp/100%1%2", .error = EACCES}
                                          << "cannot write /tmp/100%1%2: %E;" << "/tmp/100%1%2 に書けません：%E。";
}

// Words one notice in both languages and compares each with its row. As the comparison looks for a
// part of the text, the checks on line breaks and on leftover Japanese go over the whole of it.
void RecordsNoticesTest::eachNoticeInEachLanguage()
{
    QFETCH(Notice, notice);
    QFETCH(QString, inEnglish);
    QFETCH(QString, inJapanese);
    // Made from the same EACCES as the notices, because the words for it depend on the system and
    // cannot be written into the table.
    const QString reason = QString::fromLocal8Bit(std::strerror(EACCES));
    const QString saidInEnglish = app::recordsNotice(notice, english.get());
    // The Japanese is the text in the source, so it is what comes out when no translation is
    // given.
    const QString saidInJapanese = app::recordsNotice(notice); // no translation installed here
    for (const QString &said : {saidInEnglish, saidInJapanese})
        QVERIFY2(!said.contains(QLatin1Char('\n')), qPrintable(said));
    // The reason goes in by replacing %E and not by arg(), which would fill the %1 in the path of
    // the last row instead.
    QVERIFY2(saidInEnglish.contains(QString(inEnglish).replace(QLatin1String("%E"), reason)), qPrintable(saidInEnglish));
    QVERIFY2(saidInJapanese.contains(QString(inJapanese).replace(QLatin1String("%E"), reason)),
             qPrintable(saidInJapanese));
    // Whole in English: nothing of the Japanese left in it.
    QVERIFY2(std::none_of(saidInEnglish.begin(), saidInEnglish.end(), [](QChar c) { return c.unicode() >= 0x2E80; }),
             qPrintable(saidInEnglish));
}

// Makes a QCoreApplication without a window system, which is enough for wording text.
QTEST_GUILESS_MAIN(RecordsNoticesTest)
#include "tst_records_notices.moc"
