// The number of a callto: link, as any web page can hand it over: any text is read or refused
// with a reason, and what is read is a number to dial that shows as one, with nothing that
// could steer a log line or the text around it.
#include "Utils/callto_number.h"
#include "Utils/qomx_link.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace Utils;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString link = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    QString error = QStringLiteral("not set");
    const QString number = CalltoNumber::numberOf(link, &error);
    if (number.isEmpty() == error.isEmpty())
        std::abort();
    if (number.isEmpty())
        return 0;
    if (number.size() > CalltoNumber::MaxLinkLength || number != number.trimmed()
        || CalltoNumber::hasControlCharacters(number) || !QomxLink::isDialable(number))
        std::abort();
    if (!std::any_of(number.cbegin(), number.cend(), [](QChar c) { return c.isDigit(); }))
        std::abort();
    for (const QChar markup : {QLatin1Char('<'), QLatin1Char('>'), QLatin1Char('&'), QLatin1Char('"'), QLatin1Char('\'')}) {
        if (number.contains(markup))
            std::abort();
    }
    // What was read reads the same again.
    if (CalltoNumber::numberOf(number) != number)
        std::abort();
    return 0;
}
