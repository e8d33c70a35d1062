// Other users' requests to see the signed-in user's presence.
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Simulation/Service.h>

#include "../kivo_log.h"

#include <algorithm>

namespace Kivo {
namespace Contacts {

namespace {

using Tesk::Core::Logging::LevelWarning;

} // namespace

IContact* Contacts::getPresenceRequest(int id) const
{
    // Linear search in arrival order. Returns nullptr when no held request has the id.
    for (IContact* request : m_Requests) {
        if (request->getId() == id)
            return request;
    }
    return nullptr;
}

// Builds one contact per requester record, owned by this list and marked as a presence request,
// before announcing any of them.
void Contacts::loadPresenceRequests(const QList<Simulation::ContactRecord>& requesters)
{
    QList<IContact*> added;
    for (const Simulation::ContactRecord& record : requesters) {
        // Each request takes the next id from m_NextTemporaryId, counting down, so ids stay
        // distinct within this list.
        auto* request = new IContact(m_NextTemporaryId--, QString(), this);
        request->m_PresenceRequest = true;
        request->m_List = this;
        request->applyProperties(Properties::fromNumbered(record.properties));
        m_Requests.append(request);
        added.append(request);
    }
    // One signal per batch, and none for an empty batch.
    if (!added.isEmpty())
        emit presenceRequestsAdded(added);
}

void Contacts::receiveWaitingPresenceRequests()
{
    if (!m_Service)
        return;
    // One that arrived meanwhile is held already.
    QList<Simulation::ContactRecord> waiting = m_Service->presenceRequests();
    // Records are matched to held requests by Jid, ignoring case, and the matches are removed
    // before loading.
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                 [this](const Simulation::ContactRecord& record) {
                                     const QString address = record.properties.value(Properties::Jid).toString();
                                     return std::any_of(m_Requests.cbegin(), m_Requests.cend(), [&address](const IContact* held) {
                                         return held->getProperty(Properties::Jid).toString().compare(
                                                    address, Qt::CaseInsensitive) == 0;
                                     });
                                 }),
                  waiting.end());
    loadPresenceRequests(waiting);
}

void Contacts::cbPresenceRequestsReceived(const QList<Simulation::ContactRecord>& requesters)
{
    loadPresenceRequests(requesters);
}

void Contacts::cbPresenceRequestAnswered(const QString& address)
{
    for (int i = 0; i < m_Requests.size(); ++i) {
        IContact* request = m_Requests.at(i);
        // The request's details may have been completed from the directory; the address stays.
        if (request->getProperty(Properties::Jid).toString().compare(address, Qt::CaseInsensitive) == 0) {
            // Only the first match is removed. deleteLater keeps the object alive until control
            // returns to the event loop; the signal carries only its id.
            m_Requests.removeAt(i);
            emit presenceRequestRemoved(request->getId());
            request->deleteLater();
            return;
        }
    }
}

void Contacts::answerPresenceRequest(IContact& request, bool accept)
{
    if (!canRequest("presence request answer"))
        return;
    // The request stays held here. Only cbPresenceRequestAnswered, given its Jid, removes it.
    if (!m_Requests.contains(&request)) {
        KIVO_LOG(LevelWarning) << "Not a waiting presence request: " << request.getIdentity();
        return;
    }
    // The answer goes out under the request's Jid, together with its m_RequestGroup.
    m_Service->answerPresenceRequest(request.getProperty(Properties::Jid).toString(), accept, request.m_RequestGroup);
}

} // namespace Contacts
} // namespace Kivo
