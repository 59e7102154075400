#include "records/record_text.h"

#include <algorithm>
#include <cstdio>

namespace records {

std::string recordTime(std::int64_t us)
{
    // Rounded down, as a stop-watch shows it: a record is never better than it was.
    const std::int64_t hundredths = std::max<std::int64_t>(0, us) / 10'000;
    char text[40] = {};
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(hundredths / 6000),
                  static_cast<long long>(hundredths / 100 % 60), static_cast<long long>(hundredths % 100));
    return text;
}

std::string totalTime(std::int64_t us)
{
    const std::int64_t seconds = std::max<std::int64_t>(0, us) / 1'000'000;
    char text[40] = {};
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

std::string recordDate(const std::string &isoDate)
{
    // "2027-01-03T17:05:00": the seconds say nothing to the player.
    std::string date = isoDate.substr(0, 16);
    std::replace(date.begin(), date.end(), 'T', ' ');
    return date;
}

} // namespace records
