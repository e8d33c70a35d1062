#pragma once

#include <QString>

namespace Utils {

// The number a callto: link carries. Any web page can hand over anything as the number.
namespace CalltoNumber {

// A number with its codes takes a few dozen characters; a link far longer is no number.
constexpr int MaxLinkLength = 256;

// Whether `text` holds a control, format or direction character, which could start a log
// line of its own or turn the text around.
bool hasControlCharacters(const QString& text);

// The number in `link` (what followed "--callto:", as the desktop passes it: "+1 555 0100",
// "//+15550100", "%2B15550100"), or empty with the reason in `error` when it carries none
// that may be dialled: empty, too long, with control or direction characters, markup or
// anything else that is not a phone number.
QString numberOf(const QString& link, QString* error = nullptr);

} // namespace CalltoNumber
} // namespace Utils
