#pragma once
// How the records write a time and a date, the same in the records window
// and in `pomuru --records`: a level's time to the hundredth of a second
// ("0:41.27"), a total in hours, minutes and seconds ("1:02:09"), a date to
// the minute ("2027-01-03 17:05").

#include <cstdint>
#include <string>

namespace records {

std::string recordTime(std::int64_t us);
std::string totalTime(std::int64_t us);
std::string recordDate(const std::string &isoDate);

} // namespace records
