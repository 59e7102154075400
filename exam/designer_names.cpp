/*
 * Translates ids to the designer's names by indexing the tables, and names back to ids by
 * searching them. The indexing has no check at run time; it rests on the assertions below, which
 * stop the build when a row is out of order.
 */
#include "exam/designer_names.h"

namespace exam {

namespace {

// Each table lists every id once, in the order of the ids.
template <typename Table, typename Ids> constexpr bool inIdOrder(const Table &table, const Ids &ids)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].first != ids[i])
            return false;
    return true;
}
// These compare with the id arrays, so the arrays must themselves follow the enums' values for the
// casts below to be right.
static_assert(inIdOrder(kControlNames, kControls));
static_assert(inIdOrder(kTimerNames, kTimers));
static_assert(inIdOrder(kCueNames, kCues));

template <typename Table, typename Id> std::optional<Id> named(const Table &table, std::string_view name)
{
    // Compares whole names, case included: "Timer3" gives TimerId::Ceiling, "timer3" nothing.
    for (const auto &[id, designer] : table)
        if (designer == name)
            return id;
    return std::nullopt;
}

} // namespace

std::string_view designerName(Control control)
{
    return kControlNames[static_cast<std::size_t>(control)].second;
}

std::string_view designerName(TimerId timer)
{
    return kTimerNames[static_cast<std::size_t>(timer)].second;
}

std::string_view designerName(Cue cue)
{
    return kCueNames[static_cast<std::size_t>(cue)].second;
}

std::optional<Control> controlNamed(std::string_view name)
{
    return named<decltype(kControlNames), Control>(kControlNames, name);
}

std::optional<TimerId> timerNamed(std::string_view name)
{
    return named<decltype(kTimerNames), TimerId>(kTimerNames, name);
}

int designerNumber(Sideways way)
{
    return way == Sideways::Right ? 0 : 1;
}

int designerNumber(Vertical way)
{
    return way == Vertical::Up ? 0 : 1;
}

int designerNumber(Mouth mouth)
{
    return mouth == Mouth::Closed ? 0 : 1;
}

} // namespace exam
