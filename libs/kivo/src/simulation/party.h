#pragma once

#include <Kivo/Simulation/Types.h>

#include <QString>

namespace Kivo {
namespace Simulation {

// Numbers compare by their digits and a leading "+": "+1 555 0101" reaches "+15550101".
inline QString dialled(const QString& number)
{
    QString digits;
    for (const QChar c : number) {
        if (c.isDigit() || (c == '+' && digits.isEmpty()))
            digits.append(c);
    }
    return digits;
}

// Whether two ways of writing a far end name the same one: addresses alike but for case,
// numbers alike in what is dialled.
inline bool sameParty(const QString& one, const QString& other)
{
    const QString a = one.trimmed();
    const QString b = other.trimmed();
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    if (a.contains('@') || b.contains('@'))
        return false;
    const QString number = dialled(a);
    return !number.isEmpty() && number == dialled(b);
}

// Whether a call's far end is the contact: reached at the contact's address or at its
// number, whichever the call was placed to or came from.
inline bool reaches(const QString& remote, const Contact& contact)
{
    return sameParty(remote, contact.address) || sameParty(remote, contact.number);
}

} // namespace Simulation
} // namespace Kivo
