#include "call_tracker.h"

#include "addin_connection.h"
#include "addin_server.h"
#include "contact_lookup.h"

#include <Kivo/Simulation/Service.h>

namespace Kivo {
namespace ApiProvider {

namespace {

AddinEvents::CallState stateOf(const Simulation::Call& call)
{
    if (call.state == Simulation::CallState::Ringing)
        return AddinEvents::CallRinging;
    // Held at both ends, the add-ins hear of the user's hold: a phone's hold lamp and Hold
    // key are the user's, and the user can take back only her own hold.
    if (call.heldByUser)
        return AddinEvents::CallOnHold;
    if (call.heldByRemote)
        return AddinEvents::CallOnHoldByPeer;
    return AddinEvents::CallOpen;
}

// Open at the user's end: the far end may hold it, the user talks on it once it is back.
bool open(AddinEvents::CallState state)
{
    return state == AddinEvents::CallOpen || state == AddinEvents::CallOnHoldByPeer;
}

} // namespace

CallTracker::CallTracker(AddinServer* server, QObject* parent)
    : QObject(parent)
    , m_Server(server)
{
}

void CallTracker::start()
{
    if (m_Started)
        return;
    m_Started = true;
    connect(&Simulation::Service::shared(), &Simulation::Service::incomingCall, this, &CallTracker::onIncomingCall);
    connect(&Simulation::Service::shared(), &Simulation::Service::callStateChanged, this, &CallTracker::onCallStateChanged);
    connect(&Simulation::Service::shared(), &Simulation::Service::callUpdated, this, &CallTracker::onCallUpdated);
}

void CallTracker::stop()
{
    m_Started = false;
    disconnect(&Simulation::Service::shared(), nullptr, this, nullptr);
    m_Calls.clear();
    m_ShownCall = 0;
}

int CallTracker::indexOf(int callId) const
{
    for (int i = 0; i < m_Calls.size(); ++i) {
        if (m_Calls.at(i).callId == callId)
            return i;
    }
    return -1;
}

int CallTracker::newestIndex(AddinEvents::CallState state) const
{
    for (int i = m_Calls.size() - 1; i >= 0; --i) {
        if (m_Calls.at(i).state == state)
            return i;
    }
    return -1;
}

int CallTracker::lastTurnedToIndex(const std::function<bool(const Tracked&)>& wanted) const
{
    int found = -1;
    for (int i = 0; i < m_Calls.size(); ++i) {
        if (wanted(m_Calls.at(i)) && (found < 0 || m_Calls.at(i).turnedTo >= m_Calls.at(found).turnedTo))
            found = i;
    }
    return found;
}

// The engine lets the user take a call back while another is open: the phone shows the
// newest event's call, but the user talks on the call she turned to.
int CallTracker::talkingIndex() const
{
    const int talking = lastTurnedToIndex([](const Tracked& call) { return open(call.state); });
    return talking >= 0 ? talking : heldIndex();
}

int CallTracker::heldIndex() const
{
    return lastTurnedToIndex([](const Tracked& call) { return call.state == AddinEvents::CallOnHold; });
}

void CallTracker::chooseShownCall()
{
    if (m_Calls.size() == 1) {
        m_ShownCall = m_Calls.first().callId;
        return;
    }
    m_ShownCall = 0;
    for (const AddinEvents::CallState wanted : {AddinEvents::CallRinging, AddinEvents::CallOpen}) {
        for (const Tracked& call : qAsConst(m_Calls)) {
            if (call.state == wanted) {
                m_ShownCall = call.callId;
                return;
            }
        }
    }
}

CallTracker::Tracked& CallTracker::track(int callId, const QString& remote, bool video, bool incoming)
{
    Tracked call;
    call.callId = callId;
    call.info.uri = remote;
    call.info.video = video;
    call.info.direction = incoming ? AddinEvents::CallIncoming : AddinEvents::CallOutgoing;
    // The service names a conference by its parties' addresses, joined.
    const bool conference = !incoming && remote.contains(QLatin1String(", "));
    const int contactId = conference ? ConferenceContactId : ContactLookup::idOf(remote);
    call.info.contactId = contactId != 0 ? contactId : UnknownPartyIds + callId;
    // A call the user places is the one she turns to.
    if (!incoming)
        call.turnedTo = ++m_Turns;
    m_Calls.append(call);
    m_ShownCall = callId;
    m_Server->broadcast(AddinEvents::Calls, AddinEvents::newCall(call.info));
    return m_Calls.last();
}

void CallTracker::report(Tracked& call, AddinEvents::CallState state)
{
    // Answered, or taken back from the user's hold: the user turns to it. A placed call
    // the far end answers was turned to when it was placed.
    const bool answered = call.info.direction == AddinEvents::CallIncoming && !open(call.state);
    if (open(state) && (answered || call.state == AddinEvents::CallOnHold))
        call.turnedTo = ++m_Turns;
    call.state = state;
    if (state == AddinEvents::CallRinging || state == AddinEvents::CallOpen)
        m_ShownCall = call.callId;
    m_Server->broadcast(AddinEvents::Calls, AddinEvents::callState(call.info, state));
}

void CallTracker::onIncomingCall(int callId, const QString& remote, bool video)
{
    if (indexOf(callId) >= 0)
        return;
    report(track(callId, remote, video, true), AddinEvents::CallRinging);
}

void CallTracker::onCallStateChanged(int callId, Simulation::CallState state)
{
    int index = indexOf(callId);
    if (state == Simulation::CallState::Ended) {
        if (index < 0)
            return;
        Tracked call = m_Calls.takeAt(index);
        if (callId == m_ShownCall)
            chooseShownCall();
        m_Server->broadcast(AddinEvents::Calls, AddinEvents::callState(call.info, AddinEvents::CallClosed));
        showTalkingCall();
        return;
    }
    const std::optional<Simulation::Call> call = Simulation::Service::shared().call(callId);
    if (!call)
        return;
    if (index < 0) {
        // A call the user placed: the add-ins first hear of it now.
        track(callId, call->remote, call->video, call->incoming);
        index = m_Calls.size() - 1;
    }
    follow(m_Calls[index], *call);
}

void CallTracker::onCallUpdated(const Simulation::Call& call)
{
    const int index = indexOf(call.id);
    if (index < 0 || call.state == Simulation::CallState::Ended)
        return;
    follow(m_Calls[index], call);
}

void CallTracker::follow(Tracked& tracked, const Simulation::Call& call)
{
    const AddinEvents::CallState state = stateOf(call);
    if (state == tracked.state)
        return;
    report(tracked, state);
    showTalkingCall();
}

void CallTracker::showTalkingCall()
{
    const int shown = indexOf(m_ShownCall);
    const int talking = talkingIndex();
    if (shown < 0 || talking < 0 || talking == shown || !open(m_Calls.at(shown).state)
        || m_Calls.at(talking).state != AddinEvents::CallOpen || newestIndex(AddinEvents::CallRinging) >= 0)
        return;
    // The call is open already: told so again, the add-ins take it for their current one.
    report(m_Calls[talking], AddinEvents::CallOpen);
}

bool CallTracker::answer()
{
    const auto answerable = [](const Tracked& call) {
        return call.state == AddinEvents::CallRinging && call.info.direction == AddinEvents::CallIncoming;
    };
    const int shown = indexOf(m_ShownCall);
    if (shown >= 0 && answerable(m_Calls.at(shown)))
        return Simulation::Service::shared().answerCall(m_ShownCall);
    for (int i = m_Calls.size() - 1; i >= 0; --i) {
        if (answerable(m_Calls.at(i)))
            return Simulation::Service::shared().answerCall(m_Calls.at(i).callId);
    }
    return false;
}

bool CallTracker::hangup()
{
    int index = indexOf(m_ShownCall);
    if (index < 0)
        index = talkingIndex();
    if (index < 0)
        index = newestIndex(AddinEvents::CallRinging);
    if (index < 0)
        return false;
    return Simulation::Service::shared().endCall(m_Calls.at(index).callId);
}

int CallTracker::talkingCallId() const
{
    const int index = talkingIndex();
    return index < 0 ? 0 : m_Calls.at(index).callId;
}

int CallTracker::heldCallId() const
{
    const int index = heldIndex();
    return index < 0 ? 0 : m_Calls.at(index).callId;
}

void CallTracker::replayTo(AddinConnection* connection) const
{
    const auto replay = [connection](const Tracked& call) {
        connection->send(AddinEvents::newCall(call.info));
        // A held call was answered first; the add-in takes the call's start from its opening.
        if (call.state == AddinEvents::CallOnHold || call.state == AddinEvents::CallOnHoldByPeer)
            connection->send(AddinEvents::callState(call.info, AddinEvents::CallOpen));
        connection->send(AddinEvents::callState(call.info, call.state));
    };
    for (const Tracked& call : m_Calls) {
        if (call.callId != m_ShownCall)
            replay(call);
    }
    const int shown = indexOf(m_ShownCall);
    if (shown >= 0)
        replay(m_Calls.at(shown));
}

QString CallTracker::unknownPartyAddress(int contactId) const
{
    for (const Tracked& call : m_Calls) {
        if (call.info.contactId == contactId && contactId >= UnknownPartyIds)
            return call.info.uri;
    }
    return QString();
}

} // namespace ApiProvider
} // namespace Kivo
