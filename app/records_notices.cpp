/*
 * Turns a typed notice from the records store into one line for the player. sentence() picks the
 * wording by the notice's kind, text() translates it, and recordsNotice() fills in its markers;
 * refusal() words the reason for the two kinds that carry one. The wording and its values are
 * chosen in two separate switches over the kind, so the markers of a sentence and the arguments
 * given to it must be changed together.
 */
#include "app/records_notices.h"

#include "app/settings/game_language.h"

#include <QFile>

#include <cstring>

namespace app {

namespace {

QString text(const char *source, const QTranslator *english)
{
    return gameText("app::RecordsNotices", source, english);
}

using Notice = records::Notice;

// Gives a predicate and not a whole sentence: it takes the place of %2, after the path. What
// `number` means depends on the refusal: the limit in bytes for TooLarge, the line for Damaged, so
// that Damaged with 12 reads 壊れています（12 行目）.
QString refusal(const Notice &notice, const QTranslator *english)
{
    switch (notice.refusal) {
    case Notice::Refusal::NotAFile:
        return text(QT_TRANSLATE_NOOP("app::RecordsNotices", "ファイルではありません"), english);
    case Notice::Refusal::TooLarge:
        return text(QT_TRANSLATE_NOOP("app::RecordsNotices", "記録としては大きすぎます（%1 バイトまで）"), english).arg(notice.number);
    case Notice::Refusal::NotRecords:
        return text(QT_TRANSLATE_NOOP("app::RecordsNotices", "記録のファイルではありません"), english);
    case Notice::Refusal::UnknownVersion:
        return text(QT_TRANSLATE_NOOP("app::RecordsNotices", "このゲームの知らない版の記録のファイルです"), english);
    case Notice::Refusal::Damaged:
        // Leaves the switch for the return below, which also answers for a value outside the
        // enumeration.
        break;
    }
    return text(QT_TRANSLATE_NOOP("app::RecordsNotices", "壊れています（%1 行目）"), english).arg(notice.number);
}

// Returns the Japanese source text: QT_TRANSLATE_NOOP only marks a string for collection, and the
// lookup is done later by text(). In these sentences %1 is the path, %2 the reason, whether a
// refusal or a system error, and %3, used by MovedAside alone, the place the file was moved to.
const char *sentence(const Notice &notice)
{
    // There is no default case, so a compiler that warns about unhandled enumerators points out a
    // new kind here and in recordsNotice().
    switch (notice.kind) {
    case Notice::Kind::LinkLeftAlone:
        switch (notice.link) {
        case Notice::Link::Link:
            return QT_TRANSLATE_NOOP("app::RecordsNotices", "%1 はリンクです：そのままにして、記録はゲームの終わりまで書きません");
        case Notice::Link::ToNothing:
            return QT_TRANSLATE_NOOP("app::RecordsNotices", "%1 は何も指さないリンクです：そのままにして、記録はゲームの終わりまで書きません");
        case Notice::Link::ToOther:
            return QT_TRANSLATE_NOOP("app::RecordsNotices", 
                "%1 はこのゲームの記録ではないものへのリンクです：そのままにして、記録はゲームの終わりまで書きません");
        }
        break;
    case Notice::Kind::CannotMakeDirectory:
        return QT_TRANSLATE_NOOP("app::RecordsNotices", "%1 を作れません：%2。記録はゲームの終わりまで書きません");
    case Notice::Kind::CannotRead:
        return QT_TRANSLATE_NOOP("app::RecordsNotices", "%1 を読めません：%2。記録は読めるようになったら書きます");
    case Notice::Kind::MovedAside:
        return QT_TRANSLATE_NOOP("app::RecordsNotices", "記録のファイル %1 は%2：%3 に移して、新しい記録を始めました");
    case Notice::Kind::CannotMoveAside:
        return QT_TRANSLATE_NOOP("app::RecordsNotices", "%1 を移せません：%2。記録はゲームの終わりまで書きません");
    case Notice::Kind::CannotWrite:
        return QT_TRANSLATE_NOOP("app::RecordsNotices", "%1 に書けません：%2。記録は次の変わり目にまた書きます");
    case Notice::Kind::CannotWriteLock:
        return QT_TRANSLATE_NOOP("app::RecordsNotices", "%1 に書けません：%2。記録は書けるようになったら書きます");
    case Notice::Kind::LockHeld:
        return QT_TRANSLATE_NOOP("app::RecordsNotices", "記録は別のゲームがロックしています（%1）：このゲームの変化は、それが放したら書きます");
    case Notice::Kind::CannotLock:
        return QT_TRANSLATE_NOOP("app::RecordsNotices", "%1 をロックできません：%2。記録はできるようになったら書きます");
    case Notice::Kind::RecordingsNotOurs:
        return QT_TRANSLATE_NOOP("app::RecordsNotices", "%1 はゲームのディレクトリではありません（リンク？）：中のものは何も消しません");
    case Notice::Kind::RecordingIsALink:
        return QT_TRANSLATE_NOOP("app::RecordsNotices", "%1 はリンクです：そのままにします");
    case Notice::Kind::RefusedReadOnly:
        return QT_TRANSLATE_NOOP("app::RecordsNotices", "記録のファイル %1 は読めません：%2");
    case Notice::Kind::CannotReadReadOnly:
        return QT_TRANSLATE_NOOP("app::RecordsNotices", "記録のファイル %1 を読めません：%2");
    }
    // A link value that matches no case above ends here, and the line is then the bare path. A
    // kind that matches none gets no arg() in recordsNotice() either, and its line stays empty.
    return "%1";
}

} // namespace

QString recordsNotice(const Notice &notice, const QTranslator *english)
{
    // The path arrives as the file system's own bytes, so it is decoded as a file name;
    // QString::fromStdString would take it for UTF-8 whatever the platform uses.
    const QString path = QFile::decodeName(QByteArray::fromStdString(notice.path));
    const QString sentenceText = text(sentence(notice), english);
    // A lambda, so that the error number is looked up only for the kinds that use it. The system
    // words its message in the locale's encoding, hence fromLocal8Bit, and `english` has no effect
    // on its language.
    const auto reason = [&] { return QString::fromLocal8Bit(std::strerror(notice.error)); };
    QString line;
    // All the values in one arg(): a %N in a path is not taken for the next.
    switch (notice.kind) {
    case Notice::Kind::MovedAside:
        // refusal() returns with its own number already filled in, so the markers left to fill are
        // those of the sentence.
        line = sentenceText.arg(path, refusal(notice, english), QFile::decodeName(QByteArray::fromStdString(notice.aside)));
        break;
    case Notice::Kind::RefusedReadOnly:
        line = sentenceText.arg(path, refusal(notice, english));
        break;
    case Notice::Kind::CannotMakeDirectory:
    case Notice::Kind::CannotRead:
    case Notice::Kind::CannotMoveAside:
    case Notice::Kind::CannotWrite:
    case Notice::Kind::CannotWriteLock:
    case Notice::Kind::CannotLock:
    case Notice::Kind::CannotReadReadOnly:
        line = sentenceText.arg(path, reason());
        break;
    case Notice::Kind::LinkLeftAlone:
    case Notice::Kind::LockHeld:
    case Notice::Kind::RecordingsNotOurs:
    case Notice::Kind::RecordingIsALink:
        // These sentences have the one marker; the notice's error number plays no part in them.
        line = sentenceText.arg(path);
        break;
    }
    return line;
}

} // namespace app
