/*
 * Implements Clock over the platform's tick count and local time. It counts the seconds between
 * two local times by reading both as UTC with timegm, so time-zone and daylight-saving shifts do
 * not enter the result.
 */
#include "telvarion_headphones/clock.h"

#include <ctime>

namespace Connector {

std::int64_t wallSeconds(const Platform::LocalTime& time)
{
    tm parts{};
    parts.tm_year = time.year - 1900;
    parts.tm_mon = time.month - 1;
    parts.tm_mday = time.day;
    parts.tm_hour = time.hour;
    parts.tm_min = time.minute;
    parts.tm_sec = time.second;
    return static_cast<std::int64_t>(timegm(&parts));
}

std::uint32_t Clock::tickCount() const
{
    return static_cast<std::uint32_t>(Platform::tickCount64());
}

Platform::LocalTime Clock::localTime() const
{
    return Platform::localTime();
}

Clock& Clock::system()
{
    static Clock clock;
    return clock;
}

std::uint64_t secondsBetween(const Platform::LocalTime& from, const Platform::LocalTime& to)
{
    // A year of 0 on either side gives 0 without converting either time.
    if (from.year == 0 || to.year == 0)
        return 0;
    const std::int64_t seconds = wallSeconds(to) - wallSeconds(from);
    return seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
}

} // namespace Connector
