/*
 * Lists the four presence states a rule can be set for, in the order the rules model uses for its
 * rows, and maps each one to an internal presence value, giving 0 for any other input.
 */
#include "Kivo/Services/PresenceRulesData.h"

namespace Kivo {
namespace Services {

QList<int> PresenceRulesData::states()
{
    return {Available, Away, Busy, Offline};
}

bool PresenceRulesData::isState(int state)
{
    return states().contains(state);
}

int PresenceRulesData::PresenceStateToIMPState(int state)
{
    switch (state) {
    case Available:
        return 7;
    case Away:
        return 4;
    case Busy:
        return 11;
    case Offline:
        return 2;
    default:
        return 0;
    }
}

} // namespace Services
} // namespace Kivo
