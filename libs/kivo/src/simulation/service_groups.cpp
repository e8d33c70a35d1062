/*
 * Moves one contact group to another place in the signed-in user's group list and reports the new
 * order. requestMoveGroup checks only the session itself and returns at once. The move happens in
 * a posted step. That step does nothing when listTakesChanges refuses. It reports a missing group
 * through contactRequestFailed. After a real move it emits groupsReordered with every group id in
 * the new order.
 */
#include <Kivo/Simulation/Service.h>

#include <algorithm>

namespace Kivo {
namespace Simulation {

bool Service::requestMoveGroup(int groupId, int position)
{
    if (!sessionOpen("group move"))
        return false;
    post(
        [this, groupId, position] {
            if (!listTakesChanges(groupId))
                return;
            QList<GroupRecord>& groups = contactBook().groups;
            const auto found = std::find_if(groups.begin(), groups.end(),
                                            [groupId](const GroupRecord& g) { return g.id == groupId; });
            if (found == groups.end()) {
                emit contactRequestFailed(groupId, QStringLiteral("The group does not exist"));
                return;
            }
            const int from = int(std::distance(groups.begin(), found));
            // An out-of-range position is clamped to the ends. With 3 groups, position 7 lands at
            // index 2 and -1 at index 0. Moving a group onto its own place emits nothing.
            const int to = qBound(0, position, int(groups.size()) - 1);
            if (from == to)
                return;
            groups.move(from, to);
            QList<int> order;
            order.reserve(groups.size());
            for (const GroupRecord& group : qAsConst(groups))
                order.append(group.id);
            emit groupsReordered(order);
        },
        true);
    return true;
}

} // namespace Simulation
} // namespace Kivo
