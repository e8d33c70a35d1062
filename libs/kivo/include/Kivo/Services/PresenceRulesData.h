#pragma once

#include <QList>

namespace Kivo {
namespace Services {

// States of a presence rule and their mapping onto internal presence values.
class PresenceRulesData
{
public:
    // The states the user's own presence menu sets; 4 names none of them, so a rule stored
    // under it is no rule of the user's.
    enum PresenceState { NoState = 0, Available = 1, Away = 2, Busy = 3, Offline = 5 };

    // The states that take a rule, in the order they are offered.
    static QList<int> states();
    static bool isState(int state);

    // Internal presence value (0-19) shown for a rule state; 0 for an unknown state.
    static int PresenceStateToIMPState(int state);
};

} // namespace Services
} // namespace Kivo
