#pragma once

#include "digits.h"

#include <Kivo/Simulation/Types.h>

#include <QString>

namespace Kivo {
namespace Simulation {

// Whether two ways of writing a far end name the same one: addresses alike but for case,
// numbers alike in their digits, however written: "+1 555-0101" and "15550101" reach
// "+15550101".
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
    const QString number = digitsOf(a);
    return !number.isEmpty() && number == digitsOf(b);
}

// Whether a call's far end is the contact: reached at the contact's address or at its
// number, whichever the call was placed to or came from.
inline bool reaches(const QString& remote, const Contact& contact)
{
    return sameParty(remote, contact.address) || sameParty(remote, contact.number);
}

} // namespace Simulation
} // namespace Kivo
