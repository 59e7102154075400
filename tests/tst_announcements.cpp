// What a screen reader is told of the examination: the news read from the
// state before and after a handler, once each and in order, and the gauges
// as progress indicators with their value.

#include "app/windows/accessibility.h"
#include "app/windows/announcer.h"
#include "exam/gauges.h"

#include <QAccessibleValueInterface>
#include <QTest>

#include <functional>

// QTest keeps column values in a QVariant, so the function type must be known to the meta-type
// system before addColumn and QFETCH can carry it. The alias below names this same type and needs
// no declaration of its own.
Q_DECLARE_METATYPE(std::function<void(exam::ExamState &)>)

using Change = std::function<void(exam::ExamState &)>;

// The news test is driven by a table: each row holds two state changes and the exact list of texts
// expected between them. The gauge test instead builds a real widget and reads it through Qt's
// accessibility interface, as an assistive tool would.
class Announcements : public QObject {
    Q_OBJECT
private slots:
    void newsFollowsWhatTheRulesDid_data();
    void newsFollowsWhatTheRulesDid();
    void aGaugeIsAProgressIndicatorWithItsValue();
};

void Announcements::newsFollowsWhatTheRulesDid_data()
{
    QTest::addColumn<Change>("before");
    QTest::addColumn<Change>("after");
    QTest::addColumn<QStringList>("news");
    // Used as `before`, this leaves the state as default-constructed, so the row's `after` is the
    // first change made to it.
    const Change nothing = [](exam::ExamState &) {};
    const auto pk = [](int width) { return [width](exam::ExamState &s) { s.pkGauge.width = width; }; };
    const auto del = [](int width) { return [width](exam::ExamState &s) { s.delGauge.width = width; }; };
    const auto level = [](int n) { return [n](exam::ExamState &s) { s.level = n; }; };

    QTest::newRow("the examiner's new words") << nothing << Change([](exam::ExamState &s) {
        s.examinerMessage = exam::TextId::WarmUp;
    }) << QStringList{QStringLiteral("まずは小手調べに、ポムル一つからやってみよう。がんばれよ。")};
    // `after` sets the words again although they already stand there: what counts is a difference
    // between the states, not the assignment.
    QTest::newRow("the same words again are no news")
        << Change([](exam::ExamState &s) { s.examinerMessage = exam::TextId::WarmUp; })
        << Change([](exam::ExamState &s) { s.examinerMessage = exam::TextId::WarmUp; }) << QStringList{};
    QTest::newRow("words cleared are no news")
        << Change([](exam::ExamState &s) { s.examinerMessage = exam::TextId::WarmUp; })
        << Change([](exam::ExamState &s) { s.examinerMessage.reset(); }) << QStringList{};
    QTest::newRow("P.K. becomes full") << Change(pk(2450)) << Change(pk(exam::kPkFull))
                                       << QStringList{QStringLiteral("屈折できます")};
    // News comes on reaching full, not on being full; otherwise a full gauge would be announced
    // after every handler.
    QTest::newRow("P.K. stays full") << Change(pk(exam::kPkFull)) << Change(pk(exam::kPkFull)) << QStringList{};
    QTest::newRow("P.K. emptied by a deflect") << Change(pk(exam::kPkFull)) << Change(pk(0)) << QStringList{};
    // The DEL limit is exclusive: 2500 is still silent, and 2504 in the next row is the first
    // width here that counts as ready.
    QTest::newRow("DEL reaches 2500: not yet") << Change(del(2496)) << Change(del(2500)) << QStringList{};
    QTest::newRow("DEL above 2500") << Change(del(2500)) << Change(del(2504))
                                    << QStringList{QStringLiteral("消去できます")};
    QTest::newRow("DEL grows on when ready") << Change(del(2504)) << Change(del(2508)) << QStringList{};
    QTest::newRow("the failure banner") << nothing << Change([](exam::ExamState &s) {
        s.failureBanner.visible = true;
    }) << QStringList{QStringLiteral("GAME OVER")};
    QTest::newRow("はじめから is no level cleared") << Change(level(0)) << Change(level(1)) << QStringList{};
    // A level that falls, here 3 to 1, is a new start and not a pass.
    QTest::newRow("はじめから at level 3 neither") << Change(level(3)) << Change(level(1)) << QStringList{};
    // The text names the level left behind (1), not the one reached (2), and the order of the list
    // is part of the expectation.
    QTest::newRow("a level cleared, after the examiner's words")
        << Change(level(1)) << Change([](exam::ExamState &s) {
               s.level = 2;
               s.examinerMessage = exam::TextId::Level1Passed;
           })
        << QStringList{QStringLiteral("次のレベルでは、ポムルが２つになるぞ。"), QStringLiteral("レベル1をクリアしました")};
}

void Announcements::newsFollowsWhatTheRulesDid()
{
    QFETCH(Change, before);
    QFETCH(Change, after);
    QFETCH(QStringList, news);
    exam::ExamState from;
    before(from);
    // Copied after `before` has run, so the two states differ only by what `after` does.
    exam::ExamState to = from;
    after(to);
    QCOMPARE(app::Announcer::news(from, to), news);
}

// How often it tells a listening reader is heard through the bus
// (accessibility_walk.py): Qt's accessibility is active only with one.
void Announcements::aGaugeIsAProgressIndicatorWithItsValue()
{
    QWidget panel;
    // The panel owns the meter and deletes it when the test returns.
    auto *meter = new app::GaugeMeter(&panel, QRect(0, 0, 100, 10), QStringLiteral("P.K."), exam::kPkFull,
                                      exam::kPkFull);
    QAccessibleInterface *gauge = QAccessible::queryAccessibleInterface(meter);
    QVERIFY(gauge);
    QCOMPARE(gauge->role(), QAccessible::ProgressBar);
    QCOMPARE(gauge->text(QAccessible::Name), QStringLiteral("P.K."));
    QAccessibleValueInterface *value = gauge->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->minimumValue().toInt(), 0);
    QCOMPARE(value->maximumValue().toInt(), exam::kPkFull);
    meter->setValue(1200);
    // Read through the interface obtained before setValue(), so it must follow the meter rather
    // than keep the value it had when queried.
    QCOMPARE(value->currentValue().toInt(), 1200);
}

QTEST_MAIN(Announcements)
#include "tst_announcements.moc"
