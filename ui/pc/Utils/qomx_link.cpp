#include "Utils/qomx_link.h"

#include <QByteArray>
#include <QRegularExpression>

#include <algorithm>

namespace Utils {
namespace QomxLink {

bool hasControlCharacters(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString value(const QString& text, const QString& name)
{
    const QString opening = name + QStringLiteral("=\"");
    const int start = text.indexOf(opening);
    if (start < 0)
        return QString();
    const int from = start + opening.size();
    const int end = text.indexOf('"', from);
    return end < 0 ? QString() : text.mid(from, end - from);
}

bool isDialable(const QString& call)
{
    // An invitation's address: the number, the room's server, then codes such as ";580231#".
    static const QRegularExpression address(
        QRegularExpression::anchoredPattern(QStringLiteral(
            "(?:(?:sips?):)?(\\+?[0-9*#() .\\-]{1,64})"
            "(?:@[A-Za-z0-9](?:[A-Za-z0-9.\\-]{0,252}[A-Za-z0-9])?(?::[0-9]{1,5})?)?"
            "(?:;(?:[0-9*#,]{1,32}|user=phone))*"
            "|tel:(\\+?[0-9*#() .\\-]{1,64})(?:;(?:[0-9*#,]{1,32}))*")),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = address.match(call);
    if (!match.hasMatch())
        return false;
    const QString number = match.captured(1) + match.captured(2);
    const auto digits = std::count_if(number.cbegin(), number.cend(), [](QChar c) { return c.isDigit(); });
    const auto keys = std::count_if(number.cbegin(), number.cend(),
                                    [](QChar c) { return c.isDigit() || c == QLatin1Char('*') || c == QLatin1Char('#'); });
    return digits > 0 && keys <= 32;
}

bool decode(const QString& link, int maxLength, QString& text, QString* error)
{
    const auto refuse = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (link.size() > maxLength)
        return refuse(QStringLiteral("%1 characters, more than %2").arg(link.size()).arg(maxLength));
    // Read as leniently as invitations are written by hand and wrapped by mail programs:
    // what is no Base64 (blanks, line breaks) is passed over.
    QString read = QString::fromLatin1(QByteArray::fromBase64(link.toLatin1()));
    if (read.isEmpty())
        return refuse(QStringLiteral("it is not Base64"));
    // Items may be separated by anything, line breaks and tabs too; what an item says must
    // not hold a control character, which would reach the service, the log and the screen.
    for (const char* item : {"call", "chat", "webcollab", "jid"}) {
        if (hasControlCharacters(value(read, QLatin1String(item))))
            return refuse(QStringLiteral("it holds control characters"));
    }
    // Between the items they only separate: blanks, so that the text logs as one line.
    std::replace_if(read.begin(), read.end(), [](QChar c) { return c.category() == QChar::Other_Control; }, QChar(' '));
    if (value(read, QStringLiteral("chat")).isEmpty() && value(read, QStringLiteral("jid")).isEmpty())
        return refuse(QStringLiteral("it names no room and no room owner"));
    text = read;
    return true;
}

} // namespace QomxLink
} // namespace Utils
