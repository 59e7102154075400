// What the game tells its cue player arrives as it was sent: a cue with the
// moment it was asked for, whether a level is heard, a volume; anything
// else on the socket is no message and is left alone.

#include "sound/cue_wire.h"

#include <QTest>

using sound::wire::Kind;

Q_DECLARE_METATYPE(Kind)

class CueWire : public QObject {
    Q_OBJECT

private slots:
    // Rows for the kinds that carry one number. Those with no moment of their own send 0, and the
    // test still expects that 0 back.
    void messagesArriveAsSent_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<qint64>("sentAtNs");
        QTest::newRow("collision") << Kind::Cue << 0 << qint64(1);
        // 3,000,000 seconds is about 35 days, or 3e15 nanoseconds: far beyond 32 bits, well within
        // 64. The cast comes before the multiplication so that it is done in 64 bits.
        QTest::newRow("erase, days into the clock") << Kind::Cue << 1 << qint64(3'000'000) * 1'000'000'000;
        QTest::newRow("direction change") << Kind::Cue << 2 << qint64(987'654'321);
        QTest::newRow("level heard") << Kind::Stream << 1 << qint64(0);
        QTest::newRow("level not heard") << Kind::Stream << 0 << qint64(0);
        QTest::newRow("volume off") << Kind::Volume << 0 << qint64(0);
        QTest::newRow("volume 40") << Kind::Volume << 40 << qint64(0);
        QTest::newRow("volume full") << Kind::Volume << 100 << qint64(0);
        QTest::newRow("ball 2 quiet") << Kind::Quiet << 1 << qint64(0);
        QTest::newRow("P.K. chime") << Kind::Chime << 0 << qint64(987'654'321);
        QTest::newRow("DEL chime") << Kind::Chime << 1 << qint64(3'000'000) * 1'000'000'000;
    }

    // Playing by ear: a ball's place, and a cue's, whole twips either side
    // of the playfield's edge.
    void placesArriveAsSent_data()
    {
        // Chooses the message: true for a cue's place, where number is the cue, false for a
        // ball's, where number is the ball counted from 0.
        QTest::addColumn<bool>("pan");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::newRow("ball 1 at its start") << false << 0 << 0 << 3840;
        QTest::newRow("ball 1 beyond the top left") << false << 0 << -100 << -60;
        QTest::newRow("ball 2 at the bottom right") << false << 1 << 4280 << 4040;
        // Left and top differ widely, so a swap of the two would show.
        QTest::newRow("a collision at ball 2") << true << 0 << 1980 << 1;
        QTest::newRow("a direction change beyond the left") << true << 2 << -100 << 0;
    }

    void placesArriveAsSent()
    {
        QFETCH(bool, pan);
        QFETCH(int, number);
        QFETCH(int, left);
        QFETCH(int, top);
        // The two encoders take their coordinates in opposite order: encodePan wants top first,
        // encodeBall left first. The collision row therefore calls encodePan(0, 1, 1980) and must
        // read back left 1980 and top 1.
        const sound::wire::Message message =
            pan ? sound::wire::encodePan(number, top, left) : sound::wire::encodeBall(number, left, top);
        const auto decoded = sound::wire::decode(message.data(), message.size());
        // Must come before the fields are read, as decode gives an empty result for bytes it does
        // not accept.
        QVERIFY(decoded);
        QCOMPARE(decoded->kind, pan ? Kind::Pan : Kind::Ball);
        QCOMPARE(decoded->number, number);
        QCOMPARE(decoded->left(), left);
        QCOMPARE(decoded->top(), top);
    }

    void messagesArriveAsSent()
    {
        QFETCH(Kind, kind);
        QFETCH(int, number);
        QFETCH(qint64, sentAtNs);
        // The nanoseconds count from the clock's epoch, so a row's 0 is the epoch itself and no
        // real time is read.
        const std::chrono::steady_clock::time_point sentAt{std::chrono::nanoseconds(sentAtNs)};
        const sound::wire::Message message = sound::wire::encode(kind, number, sentAt);
        const auto decoded = sound::wire::decode(message.data(), message.size());
        QVERIFY(decoded);
        QCOMPARE(decoded->kind, kind);
        QCOMPARE(decoded->number, number);
        QVERIFY(decoded->sentAt == sentAt);
    }

    void otherBytesAreNoMessage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A valid message to start from, so that each row below, apart from the empty one, spoils
        // just one thing: its length or its first byte.
        const sound::wire::Message cue = sound::wire::encodeCue(1, {});
        // The size is given explicitly because a message may hold zero bytes, which would
        // otherwise end the copy early.
        const QByteArray whole(cue.data(), int(cue.size()));
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("one short") << whole.left(whole.size() - 1);
        QTest::newRow("one long") << whole + '\0';
        // The length stays right here, so only the first byte can give the message away.
        QTest::newRow("an unknown kind") << QByteArray(1, 'X') + whole.mid(1);
        QTest::newRow("a status of the player's") << QByteArray(1, 'R') + whole.mid(1);
    }

    void otherBytesAreNoMessage()
    {
        QFETCH(QByteArray, bytes);
        // The empty row passes a size of 0, so decode has to judge the length before it looks at a
        // byte.
        QVERIFY(!sound::wire::decode(bytes.constData(), std::size_t(bytes.size())));
    }
};

QTEST_GUILESS_MAIN(CueWire)
#include "tst_cue_wire.moc"
