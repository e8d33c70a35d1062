#pragma once

#include "Platform/clock.h"

#include <cstdint>

namespace Connector {

// The plug-in's sense of time: tick count for key timing, local time for a call's start and
// the phone's display. The link and its handlers share one; tests give their own.
class Clock
{
public:
    virtual ~Clock() = default;

    // Milliseconds since system start, wrapping as a 32-bit count does.
    virtual std::uint32_t tickCount() const;
    virtual Platform::LocalTime localTime() const;

    static Clock& system();
};

// The fields of a local time counted as seconds since 1970 in UTC, so that no time zone
// shifts them.
std::int64_t wallSeconds(const Platform::LocalTime& time);

// Whole seconds from `from` to `to`; 0 when `to` is not later.
std::uint64_t secondsBetween(const Platform::LocalTime& from, const Platform::LocalTime& to);

} // namespace Connector
