#pragma once

#include <Kivo/Simulation/ConversationTypes.h>

namespace Kivo {
namespace Simulation {

// Takes `who` out of the room, however an account file or a client writes the address.
inline void removeOccupant(RoomRecord& room, const QString& who)
{
    for (int i = room.occupants.size() - 1; i >= 0; --i) {
        if (room.occupants.at(i).compare(who, Qt::CaseInsensitive) == 0)
            room.occupants.removeAt(i);
    }
}

} // namespace Simulation
} // namespace Kivo
