#pragma once

#include <Printable/printable.h>

#include <QByteArray>
#include <QString>

namespace Tesk {

// Text that others chose (a name from an account, a line another program sent) as a log line
// or a terminal may show it: its control, separator and direction characters written out as
// \xHH or \uHHHH (Printable/printable.h).
inline QString printable(const QString& text)
{
    return QString::fromStdU16String(
        Printable::utf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()))));
}

// Bytes as another program sent them, which need not be UTF-8: what is not is written \xHH.
inline QString printableBytes(const QByteArray& bytes)
{
    return QString::fromStdString(Printable::utf8(std::string_view(bytes.constData(), size_t(bytes.size()))));
}

} // namespace Tesk
