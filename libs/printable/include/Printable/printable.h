#pragma once

// Text that others chose (a name from an account, a line an add-in or a server sent) as a log
// line or a terminal may show it: every character that would steer a terminal, start a line
// of its own or turn the text around is written out, \xHH for a control character (C0, C1,
// delete) and \uHHHH for a line or paragraph separator or a direction mark, embedding,
// override or isolate. All else stays as it is.

#include <cstddef>
#include <string>
#include <string_view>

namespace Printable {

constexpr bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

constexpr bool isInvisibleSteering(char32_t c)
{
    return c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069)
        || c == 0x2028 || c == 0x2029;
}

namespace Detail {

template <typename String>
void appendEscape(String& out, char32_t code, int digits, char kind)
{
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('\\');
    out.push_back(kind);
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out.push_back(hex[(code >> shift) & 0xf]);
}

// Appends `code`, escaped when it has to be; false when it was left for the caller to copy.
template <typename String>
bool appendEscaped(String& out, char32_t code)
{
    if (isControl(code)) {
        appendEscape(out, code, 2, 'x');
        return true;
    }
    if (isInvisibleSteering(code)) {
        appendEscape(out, code, 4, 'u');
        return true;
    }
    return false;
}

} // namespace Detail

// UTF-16 text, as Qt holds it. Every character that needs it is in the Basic Multilingual
// Plane: a surrogate is never one.
inline std::u16string utf16(std::u16string_view text)
{
    std::u16string shown;
    shown.reserve(text.size());
    for (const char16_t unit : text) {
        if (!Detail::appendEscaped(shown, unit))
            shown.push_back(unit);
    }
    return shown;
}

// UTF-8 bytes as they came; a byte that is no part of a UTF-8 character is written \xHH too.
inline std::string utf8(std::string_view bytes)
{
    std::string shown;
    shown.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3
                                         : lead >= 0xf0 && lead <= 0xf4                                      ? 4
                                                                                                             : 0;
        char32_t code = length == 1 ? lead : length == 2 ? (lead & 0x1f) : length == 3 ? (lead & 0x0f) : (lead & 0x07);
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = i + k < bytes.size() ? static_cast<unsigned char>(bytes[i + k]) : 0;
            if ((next & 0xc0) != 0x80) {
                length = 0;
                break;
            }
            code = (code << 6) | (next & 0x3f);
        }
        // Overlong forms, surrogates and what lies beyond Unicode are no characters either.
        if ((length == 3 && (code < 0x800 || (code >= 0xd800 && code <= 0xdfff)))
            || (length == 4 && (code < 0x10000 || code > 0x10ffff)))
            length = 0;
        if (length == 0) {
            Detail::appendEscape(shown, lead, 2, 'x');
            ++i;
            continue;
        }
        if (!Detail::appendEscaped(shown, code))
            shown.append(bytes.substr(i, length));
        i += length;
    }
    return shown;
}

} // namespace Printable
