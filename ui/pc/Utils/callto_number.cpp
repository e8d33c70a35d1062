/*
 * Turns the text of a callto: link into a number to dial, or into an empty string with a reason.
 * The checks run in a fixed order: length on the raw text, then emptiness, control characters and
 * dialability on the decoded text. The length test comes first, so an overlong link is refused
 * before any work is done on it.
 */
#include "Utils/callto_number.h"

#include "Utils/bidi_text.h"
#include "Utils/qomx_link.h"

#include <QUrl>

#include <algorithm>

namespace Utils {
namespace CalltoNumber {

bool hasControlCharacters(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || BidiText::isDirectionalControl(c);
    });
}

QString numberOf(const QString& link, QString* error)
{
    const auto refused = [error](const QString& why) {
        if (error)
            *error = why;
        return QString();
    };
    if (link.size() > MaxLinkLength)
        return refused(QStringLiteral("%1 characters, more than %2").arg(link.size()).arg(MaxLinkLength));
    QString number = link.trimmed();
    // "callto://number" is the older form of "callto:number".
    if (number.startsWith(QLatin1String("//")))
        number = number.mid(2);
    // Percent-decoding comes before the checks below, so a percent-encoded control character is
    // caught as the character itself. "%2B15550100" becomes "+15550100" and is trimmed again, so
    // encoded spaces at the ends don't count.
    number = QUrl::fromPercentEncoding(number.toUtf8()).trimmed();
    if (number.isEmpty())
        return refused(QStringLiteral("it holds no number"));
    if (hasControlCharacters(number))
        return refused(QStringLiteral("it holds control or direction characters"));
    if (!QomxLink::isDialable(number))
        return refused(QStringLiteral("it is not a number to dial"));
    if (error)
        error->clear();
    return number;
}

} // namespace CalltoNumber
} // namespace Utils
