#include "app/windows/announcer.h"

#include "app/windows/exam_text.h"
#include "exam/gauge_news.h"

#include <QAccessibleEvent>
#include <QtGlobal>

namespace app {

Announcer::Announcer(QWidget *parent)
    : StandIn(parent, QAccessible::Notification, QRect(0, 0, 1, 1), tr("お知らせ"))
{
    // No description: Orca would say it after every piece of news.
}

QStringList Announcer::news(const exam::ExamState &before, const exam::ExamState &now)
{
    QStringList said;
    if (now.examinerMessage && before.examinerMessage != now.examinerMessage)
        said << examTextToSay(*now.examinerMessage);
    const exam::GaugeNews gauges = exam::gaugeNews(before, now);
    if (gauges.deflectReady)
        said << tr("屈折できます");
    if (gauges.eraseReady)
        said << tr("消去できます");
    if (!before.failureBanner.visible && now.failureBanner.visible)
        said << tr("GAME OVER");
    if (before.level > 0 && now.level == before.level + 1)
        said << tr("レベル%1をクリアしました").arg(before.level);
    return said;
}

QString Announcer::pausedNews(bool paused)
{
    return paused ? tr("一時停止しました") : tr("再開しました");
}

void Announcer::say(const QString &text)
{
    if (text.isEmpty())
        return;
    setAccessibleName(text); // the last news, for a reader that asks
    if (!QAccessible::isActive())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(this, text);
    QAccessible::updateAccessibility(&event);
#else
    QAccessibleEvent event(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
#endif
}

void Announcer::sayAll(const QStringList &texts)
{
    // One announcement, a line each: a reader that asks for the name when
    // it gets to an event hears every line, not the last one twice.
    say(texts.join(QLatin1Char('\n')));
}

} // namespace app
