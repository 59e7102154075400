#include "app/windows/records_text.h"

#include <algorithm>

namespace app {

QString recordTime(std::int64_t us)
{
    // Rounded down, as a stop-watch shows it: a record is never better than it was.
    const std::int64_t hundredths = std::max<std::int64_t>(0, us) / 10'000;
    return QStringLiteral("%1:%2.%3")
        .arg(hundredths / 6000)
        .arg(hundredths / 100 % 60, 2, 10, QLatin1Char('0'))
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QString totalTime(std::int64_t us)
{
    const std::int64_t seconds = std::max<std::int64_t>(0, us) / 1'000'000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString recordDate(const std::string &isoDate)
{
    // "2027-01-03T17:05:00": the seconds say nothing to the player.
    QString date = QString::fromStdString(isoDate).left(16);
    date.replace(QLatin1Char('T'), QLatin1Char(' '));
    return date;
}

} // namespace app
