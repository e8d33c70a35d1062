#pragma once

#include "Platform/wide_string.h"

#include <cstdint>

namespace Connector {

// The clock and call-duration texts of the phone's display.
class PolyphoneTimeText
{
public:
    // The display field takes at most this many characters.
    static constexpr std::size_t Capacity = 9;

    // Two numbers formatted with a "%2u:%02u"-like picture; false when the picture is
    // missing or not of that form, or the text would not fit.
    static bool format(const Platform::WChar* picture, unsigned first, unsigned second, Platform::WString& text);

    // Minutes within the hour and seconds, as the phone's duration field has always shown
    // them: a call of 61 minutes and 5 seconds reads " 1:05".
    static bool duration(const Platform::WChar* picture, std::uint64_t seconds, Platform::WString& text);
};

} // namespace Connector
