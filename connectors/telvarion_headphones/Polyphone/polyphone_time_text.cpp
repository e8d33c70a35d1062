/*
 * Formats two unsigned numbers into display text through a printf picture given as a wide string.
 * The picture is first checked to hold exactly two %u conversions, and the result must fit both a
 * 64-byte buffer and Capacity wide characters.
 */
#include "Polyphone/polyphone_time_text.h"

#include <cstdio>

namespace Connector {

namespace {

// Only pictures with exactly two unsigned conversions are passed to the formatter: the
// picture comes from a translated table, and anything else could read beyond its arguments.
bool hasTwoUnsignedConversions(const std::string& picture)
{
    int conversions = 0;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        if (picture[i] != '%')
            continue;
        ++i;
        // "%%" is a literal percent sign and counts as no conversion.
        if (i < picture.size() && picture[i] == '%')
            continue;
        // Only digits, '-' and ' ' may sit between '%' and 'u'. For example, "%02u:%02u" passes,
        // while "%s", "%lu" or a trailing '%' fails.
        while (i < picture.size() && ((picture[i] >= '0' && picture[i] <= '9') || picture[i] == '-' || picture[i] == ' '))
            ++i;
        if (i >= picture.size() || picture[i] != 'u')
            return false;
        ++conversions;
    }
    return conversions == 2;
}

} // namespace

bool PolyphoneTimeText::format(const Platform::WChar* picture, unsigned first, unsigned second, Platform::WString& text)
{
    if (picture == nullptr)
        return false;
    const std::string narrowPicture = Platform::wideToUtf8(picture);
    if (!hasTwoUnsignedConversions(narrowPicture))
        return false;
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, narrowPicture.c_str(), first, second);
    Platform::WString wide;
    // Output truncated by the buffer, a failed conversion back to wide characters, or a result
    // longer than Capacity all fail, and text is left untouched.
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof buffer
        || !Platform::utf8ToWide(buffer, static_cast<std::size_t>(length), wide) || wide.size() > Capacity)
        return false;
    text = wide;
    return true;
}

bool PolyphoneTimeText::duration(const Platform::WChar* picture, std::uint64_t seconds, Platform::WString& text)
{
    // Drops whole hours and passes minutes within the hour and seconds. For example, 3725 seconds
    // gives 125 / 60 = 2 and 3725 % 60 = 5, so "%02u:%02u" yields "02:05".
    return format(picture, static_cast<unsigned>((seconds % 3600) / 60), static_cast<unsigned>(seconds % 60), text);
}

} // namespace Connector
