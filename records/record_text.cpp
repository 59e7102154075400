#include "records/record_text.h"

#include <algorithm>
#include <cstdio>

namespace records {

namespace {

// A time in three units, the lower two always of two digits: `lowMark`
// stands before the lowest.
std::string inThreeUnits(std::int64_t high, std::int64_t middle, std::int64_t low, char lowMark)
{
    char text[40] = {};
    std::snprintf(text, sizeof text, "%lld:%02lld%c%02lld", static_cast<long long>(high),
                  static_cast<long long>(middle), lowMark, static_cast<long long>(low));
    return text;
}

} // namespace

std::string recordTime(std::int64_t us)
{
    // Rounded down, as a stop-watch shows it: a record is never better than it was.
    const std::int64_t hundredths = std::max<std::int64_t>(0, us) / 10'000;
    return inThreeUnits(hundredths / 6000, hundredths / 100 % 60, hundredths % 100, '.');
}

std::string totalTime(std::int64_t us)
{
    const std::int64_t seconds = std::max<std::int64_t>(0, us) / 1'000'000;
    return inThreeUnits(seconds / 3600, seconds / 60 % 60, seconds % 60, ':');
}

std::string recordDate(const std::string &isoDate)
{
    // "2027-01-03T17:05:00": the seconds say nothing to the player.
    std::string date = isoDate.substr(0, 16);
    std::replace(date.begin(), date.end(), 'T', ' ');
    return date;
}

} // namespace records
