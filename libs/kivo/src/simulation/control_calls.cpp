// What the server and the far end of a call do of their own accord: calls, the messages and
// calls it asks for.
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>

namespace Kivo {
namespace Simulation {

// Zero counts pass; only negative ones are refused, and the signal carries both counts unchanged.
bool Control::injectMessagesWaiting(int voice, int video)
{
    if (!m_Service.isSignedIn())
        return refuse("waiting messages", "nobody is signed in");
    if (voice < 0 || video < 0)
        return refuse("waiting messages", "a count is negative");
    Service* service = &m_Service;
    m_Service.post([service, voice, video] { emit service->messagesWaiting(voice, video); }, true);
    return true;
}

bool Control::injectCallRequest(const QString& address)
{
    if (!m_Service.isSignedIn())
        return refuse("call request", "nobody is signed in");
    if (!Service::isCallableAddress(address))
        return refuse("call request", "the address cannot be called");
    Service* service = &m_Service;
    // The check runs on the raw address, but the signal carries it trimmed.
    const QString remote = address.trimmed();
    m_Service.post([service, remote] { emit service->callRequested(remote); }, true);
    return true;
}

// Returns 0 on a refusal, because refuse's false converts. The id is taken at once so that it can
// be returned, but the call enters m_Calls only when the posted work runs. Until then, methods
// that look the id up, such as injectRemoteHangUp, refuse it.
int Control::injectIncomingCall(const IncomingCall& incoming)
{
    if (!m_Service.isSignedIn())
        return refuse("incoming call", "nobody is signed in");
    if (incoming.from.trimmed().isEmpty())
        return refuse("incoming call", "the caller is empty");
    if (!m_Service.isLinkUp(Service::CallsLink))
        return refuse("incoming call", "the call connection is down");
    const int callId = m_Service.m_NextCallId++;
    Service* service = &m_Service;
    m_Service.post(
        [service, callId, incoming] {
            Call call;
            call.id = callId;
            // The caller is stored as given, while executive and transferredBy are trimmed.
            call.remote = incoming.from;
            call.video = incoming.video;
            call.incoming = true;
            call.executive = incoming.executive.trimmed();
            call.transferredBy = incoming.transferredBy.trimmed();
            call.silent = incoming.silent;
            call.started = QDateTime::currentDateTimeUtc();
            service->m_Calls.insert(callId, call);
            emit service->incomingCall(callId, incoming.from, incoming.video);
            emit service->callUpdated(call);
        },
        true);
    return callId;
}

void Control::setAutoAnswer(bool autoAnswer)
{
    // Written at once, not posted, so it affects the calls that follow straight away.
    m_Service.m_AutoAnswer = autoAnswer;
}

// Shared by the remote answer, rejection and busy events. Only a Ringing call that the user placed
// (incoming false) qualifies, and the event name goes into the refusal text.
bool Control::ringingOutgoing(int callId, const char* event) const
{
    const auto call = m_Service.m_Calls.constFind(callId);
    if (call == m_Service.m_Calls.constEnd() || call->incoming || call->state != CallState::Ringing)
        return refuse(event, "there is no such ringing call of the user");
    return true;
}

bool Control::injectRemoteAnswer(int callId)
{
    if (!ringingOutgoing(callId, "remote answer"))
        return false;
    m_Service.postAnswer(callId);
    return true;
}

// Mirrors ringingOutgoing for a call ringing for the user, which is settled with the same
// postAnswer as a remote answer.
bool Control::injectAnsweredElsewhere(int callId)
{
    const auto call = m_Service.m_Calls.constFind(callId);
    if (call == m_Service.m_Calls.constEnd() || !call->incoming || call->state != CallState::Ringing)
        return refuse("answer on another device", "there is no such call ringing for the user");
    m_Service.postAnswer(callId);
    return true;
}

bool Control::injectRemoteReject(int callId)
{
    if (!ringingOutgoing(callId, "remote rejection"))
        return false;
    m_Service.postEnd(callId, CallEnd::Rejected);
    return true;
}

bool Control::injectRemoteBusy(int callId)
{
    if (!ringingOutgoing(callId, "remote busy"))
        return false;
    m_Service.postEnd(callId, CallEnd::Busy);
    return true;
}

bool Control::injectRemoteHold(int callId, bool hold)
{
    const auto found = m_Service.m_Calls.constFind(callId);
    if (found == m_Service.m_Calls.constEnd() || found->state != CallState::Active)
        return refuse("remote hold", "there is no such active call");
    Service* service = &m_Service;
    m_Service.post(
        [service, callId, hold] {
            auto call = service->m_Calls.find(callId);
            // Skips when the flag already matches, so a repeated hold emits no callUpdated.
            if (call == service->m_Calls.end() || call->heldByRemote == hold)
                return;
            call->heldByRemote = hold;
            emit service->callUpdated(*call);
        },
        true);
    return true;
}

bool Control::injectRemoteTransfer(int callId, const QString& to)
{
    const auto found = m_Service.m_Calls.constFind(callId);
    if (found == m_Service.m_Calls.constEnd() || found->state != CallState::Active)
        return refuse("remote transfer", "there is no such active call");
    if (!Service::isCallableAddress(to))
        return refuse("remote transfer", "the new party cannot be called");
    Service* service = &m_Service;
    const QString party = to.trimmed();
    m_Service.post(
        [service, callId, party] {
            auto call = service->m_Calls.find(callId);
            if (call == service->m_Calls.end())
                return;
            // The party who hands the call on becomes transferredBy. A call with remote "a" moved
            // to "b" ends with remote "b" and transferredBy "a", and any remote hold is cleared.
            call->transferredBy = call->remote;
            call->remote = party;
            call->heldByRemote = false;
            emit service->callUpdated(*call);
        },
        true);
    return true;
}

bool Control::injectVideoRequest(int callId)
{
    const auto found = m_Service.m_Calls.constFind(callId);
    // Only an active call without video qualifies.
    if (found == m_Service.m_Calls.constEnd() || found->state != CallState::Active || found->video)
        return refuse("video request", "there is no such active audio call");
    Service* service = &m_Service;
    m_Service.post(
        [service, callId] {
            auto call = service->m_Calls.find(callId);
            if (call == service->m_Calls.end() || call->video)
                return;
            // Only videoRequested is set; video stays false.
            call->videoRequested = true;
            emit service->callUpdated(*call);
        },
        true);
    return true;
}

bool Control::injectParkedCall(const QString& from)
{
    if (!m_Service.isSignedIn())
        return refuse("parked call", "nobody is signed in");
    if (!Service::isCallableAddress(from))
        return refuse("parked call", "the party cannot be called");
    if (!m_Service.parkedParty(QString()).isEmpty())
        return refuse("parked call", "a call is parked for the user already");
    Service* service = &m_Service;
    const QString party = from.trimmed();
    m_Service.post(
        [service, party] {
            // The parking slot is keyed by ownKey. It is checked again here, so if two parked
            // calls are posted before either runs, only the first is kept.
            const QString orbit = service->ownKey();
            if (service->m_Parked.contains(orbit))
                return;
            // A parked call gets no id and stays out of m_Calls.
            Call call;
            call.remote = party;
            call.started = QDateTime::currentDateTimeUtc();
            service->m_Parked.insert(orbit, call);
        },
        true);
    return true;
}

bool Control::injectCallElsewhere(const QString& with)
{
    if (!m_Service.isSignedIn())
        return refuse("call at another device", "nobody is signed in");
    if (!Service::isCallableAddress(with))
        return refuse("call at another device", "the party cannot be called");
    if (m_Service.callsElsewhere().size() >= MaxCallsElsewhere)
        return refuse("call at another device", "the user's other devices hold as many calls as they can");
    Service* service = &m_Service;
    const QString party = with.trimmed();
    m_Service.post(
        [service, party] {
            QStringList& calls = service->m_CallsElsewhere[service->ownKey()];
            // Checked again because several posts can pass the first check. With one slot left,
            // two injections both pass it, and the second one's party is dropped here.
            if (calls.size() < MaxCallsElsewhere)
                calls.append(party);
        },
        true);
    return true;
}

} // namespace Simulation
} // namespace Kivo
