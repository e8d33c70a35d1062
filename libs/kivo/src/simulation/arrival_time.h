#pragma once

#include <QDateTime>

namespace Kivo {
namespace Simulation {

// The time a message or a file offer reaches the service. Two that arrive within one
// millisecond still follow each other, as a person sends them: what came after is newer.
inline QDateTime arrivalTime()
{
    static QDateTime last;
    QDateTime now = QDateTime::currentDateTimeUtc();
    if (last.isValid() && now <= last)
        now = last.addMSecs(1);
    last = now;
    return now;
}

} // namespace Simulation
} // namespace Kivo
