/*
 * Keeps the list of calls the telephony client reports and tells every registered Device handler
 * about them. Client events arrive in newCall, callStateChanged, contactProperties and
 * contactPresence. Each one updates m_Calls, m_CurrentCall, m_CallCount or the local user's name
 * and presence text, then fans out to the handlers through forEachHandler. m_CurrentCall holds the
 * contact id of the call that handlers show, and the current-call getters read that record back
 * for them. A new call's name usually comes later: newCall asks for the contact's properties, and
 * contactProperties writes the name into the record whose contact id matches.
 */
#include "api_communications.h"

#include "device.h"
#include "logger.h"

#include <cstring>

namespace Connector {

namespace {

Logger& log()
{
    return Logger::instance();
}

// Ids handed to getString: one gives the fallback name for a contact with no usable property, the
// other gives the name of a conference call.
constexpr unsigned StringUnknown = 102;
constexpr unsigned StringConference = 109;

// Turns the client's byte string into a wide string through decodeName, so first and last names
// can be joined as wide text.
Platform::WString decodedName(const TelvarionApi::String& text)
{
    Platform::WString wide;
    decodeName(text.bytes(), text.length(), wide);
    return wide;
}

// Maps a presence state to the id of its display text for getString; any state not listed gives 0,
// and contactPresence then passes a null text to copyWide.
unsigned presenceStringId(std::int32_t state)
{
    switch (state) {
    case TelvarionApi::PresenceOffline:
        return 103;
    case TelvarionApi::PresenceAvailable:
        return 105;
    case TelvarionApi::PresenceChatty:
        return 104;
    case TelvarionApi::PresenceAway:
        return 106;
    case TelvarionApi::PresenceExtendedAway:
        return 107;
    case TelvarionApi::PresenceBusy:
        return 108;
    case TelvarionApi::PresenceBusyInCall:
        return 110;
    case TelvarionApi::PresenceBusyInMeeting:
        return 111;
    default:
        return 0;
    }
}

} // namespace

// Linear search by contact id that returns the first matching record, or null when no call has
// that id.
CallRecord* ApiCommunications::findCall(std::int32_t contactId)
{
    for (CallRecord& record : m_Calls) {
        if (record.contactId == contactId)
            return &record;
    }
    return nullptr;
}

// Finds the record whose contact id equals m_CurrentCall; null when there is none, for example
// after removeCall set m_CurrentCall to 0.
const CallRecord* ApiCommunications::currentCall() const
{
    for (const CallRecord& record : m_Calls) {
        if (record.contactId == m_CurrentCall)
            return &record;
    }
    return nullptr;
}

// Each current-call getter falls back to a neutral value (null, 0 or a default LocalTime) when no
// record matches m_CurrentCall, so handlers may call them at any time.
const WChar* ApiCommunications::GetCurrentCallName() const
{
    const CallRecord* record = currentCall();
    return record ? record->name.c_str() : nullptr;
}

std::int32_t ApiCommunications::GetCurrentCallDirection() const
{
    const CallRecord* record = currentCall();
    return record ? record->direction : 0;
}

std::int32_t ApiCommunications::GetCurrentCallState() const
{
    const CallRecord* record = currentCall();
    return record ? record->state : 0;
}

Platform::LocalTime ApiCommunications::GetCurrentCallStartTime() const
{
    const CallRecord* record = currentCall();
    return record ? record->startTime : Platform::LocalTime();
}

// Counts records by state; for example, two held calls and one open call give 2 for CallOnHold.
unsigned ApiCommunications::GetCallCountInState(std::int32_t state) const
{
    unsigned count = 0;
    for (const CallRecord& record : m_Calls) {
        if (record.state == state)
            ++count;
    }
    return count;
}

void ApiCommunications::newCall(const TelvarionApi::Call& call)
{
    const std::int32_t contactId = call.contactId();
    log().information(CategoryApi, "Connector::ApiCommunications::newCall: %s, contactId %d",
                      call.direction() == TelvarionApi::CallOutgoing ? "Outgoing" : "Incoming", contactId);
    // A conference has no contact to ask about, so it is named at once; any other call keeps the
    // name CallRecord gives it until contactProperties answers the request below.
    CallRecord record(call);
    if (contactId == TelvarionApi::ConferenceContactId) {
        record.name.Set(getString(StringConference));
    } else if (command([contactId](TelvarionApi::Api& api) { return api.requestContactProperties(contactId); })
               != TelvarionApi::ResultOk) {
        // A failed request is only logged: the call is still recorded and made current, it just
        // keeps its initial name.
        log().error(CategoryApi,
                    "Connector::ApiCommunications::newCall: Requesting properties of contact %d from QOMX did not "
                    "succeed.",
                    contactId);
    }
    m_Calls.push_back(record);
    ++m_CallCount;
    m_CurrentCall = contactId;

    const std::int32_t direction = call.direction();
    forEachHandler([direction, contactId](Device& handler) { handler.OnNewCall(direction, contactId); });
    // Handlers learn a conference's name here, because no contactProperties reply will come for
    // it.
    if (contactId == TelvarionApi::ConferenceContactId) {
        const Name name = record.name;
        forEachHandler([&name, contactId](Device& handler) { handler.OnContactProperties(name.c_str(), contactId); });
    }
}

// Gives a matched record the contact id of the incoming event, and moves m_CurrentCall along if it
// pointed at the old id, so the current call is not lost.
void ApiCommunications::adopt(CallRecord& record, std::int32_t contactId)
{
    if (record.contactId == m_CurrentCall)
        m_CurrentCall = contactId;
    record.contactId = contactId;
}

// Tries three matches in order: the exact contact id; then, for ringing or open events only, an
// outgoing ringing call whose uri contains "*11", taken as a call pull; then any call with the
// same uri. The last two rewrite the record's contact id through adopt, so later events find it by
// id.
CallRecord* ApiCommunications::getMatchingCall(const TelvarionApi::Call& call, std::int32_t state)
{
    if (CallRecord* record = findCall(call.contactId()))
        return record;
    if (state == TelvarionApi::CallRinging || state == TelvarionApi::CallOpen) {
        for (CallRecord& record : m_Calls) {
            if (record.direction == TelvarionApi::CallOutgoing && record.state == TelvarionApi::CallRinging
                && record.uri.str().find("*11") != std::string::npos) {
                log().information(CategoryApi, "Connector::ApiCommunications::getMatchingCall, We had a call pull "
                                               "going on, so deducing that this call is that one");
                adopt(record, call.contactId());
                return &record;
            }
        }
    }
    for (CallRecord& record : m_Calls) {
        if (record.uri == call.uri()) {
            log().information(CategoryApi,
                              "Connector::ApiCommunications::getMatchingCall, Received a call event for a call with "
                              "unknown contact identifier and we found another call with the same uri, so deducing "
                              "that this call is that one");
            adopt(record, call.contactId());
            return &record;
        }
    }
    return nullptr;
}

void ApiCommunications::callStateChanged(const TelvarionApi::Call& call, std::int32_t state)
{
    log().information(CategoryApi,
                      "Connector::ApiCommunications::callStateChanged: Call state %s, call contact id %d, call "
                      "direction %s, call uri %s, call type %s",
                      callStateName(state), call.contactId(), callDirectionName(call.direction()), call.uri().bytes(),
                      callTypeName(call.type()));
    CallRecord* record = getMatchingCall(call, state);
    // Events for calls that were never announced through newCall and could not be matched are
    // dropped after logging.
    if (!record) {
        log().error(CategoryApi,
                    "Connector::ApiCommunications::callStateChanged: Received a state change for a call that does "
                    "not exist. Call state %d, call contact id %d",
                    state, call.contactId());
        return;
    }
    // Handlers get a copy: a closed call's record goes away before they are done.
    const Name name = record->name;
    const WChar* text = name.c_str();
    switch (state) {
    case TelvarionApi::CallClosed:
        forEachHandler([text](Device& handler) { handler.OnCallClosed(text); });
        // Handlers run before the record is removed, so during OnCallClosed GetCallCount still
        // includes this call.
        removeCall(record->contactId);
        break;
    case TelvarionApi::CallRinging:
        // Ringing and open both make the event's call the current one, taking the handlers' focus
        // from any other call.
        m_CurrentCall = call.contactId();
        record->state = TelvarionApi::CallRinging;
        forEachHandler([text](Device& handler) { handler.OnCallRinging(text); });
        break;
    case TelvarionApi::CallOpen:
        m_CurrentCall = call.contactId();
        // The start time is stamped only on the step from ringing to open, so a call that opens
        // again after a hold keeps its first start.
        if (record->state == TelvarionApi::CallRinging)
            record->startTime = m_Clock.localTime();
        record->state = TelvarionApi::CallOpen;
        forEachHandler([text](Device& handler) { handler.OnCallOpened(text); });
        break;
    case TelvarionApi::CallOnHold:
    case TelvarionApi::CallOnHoldByPeer:
        record->state = state;
        // Handlers show the current call and its hold lamp: another call held while the user
        // talks on the current one is not theirs to show, nor what their Hold key takes back.
        if (record->contactId != m_CurrentCall) {
            log().information(CategoryApi,
                              "Connector::ApiCommunications::callStateChanged: call contact id %d is not the current "
                              "call (%d), the handlers keep showing that one",
                              record->contactId, m_CurrentCall);
        } else if (state == TelvarionApi::CallOnHold) {
            forEachHandler([text](Device& handler) { handler.OnCallHold(text); });
        } else {
            forEachHandler([text](Device& handler) { handler.OnCallHoldByPeer(text); });
        }
        break;
    // An unknown state leaves the record untouched.
    default:
        log().error(CategoryApi, "The call state is unknown");
        break;
    }
}

void ApiCommunications::removeCall(std::int32_t contactId)
{
    auto found = m_Calls.begin();
    while (found != m_Calls.end() && found->contactId != contactId)
        ++found;
    // A contact id that is not in the list changes nothing and only logs a warning.
    if (found == m_Calls.end()) {
        log().warning(CategoryApi, "Connector::ApiCommunications::removeCall");
        return;
    }
    m_Calls.erase(found);
    --m_CallCount;
    if (contactId != m_CurrentCall) {
        // The handlers took another call's end as the end of theirs (the ringer and the mute
        // lamp went off): they show the current call again.
        if (m_CurrentCall != 0)
            forEachHandler([](Device& handler) { handler.OnActiveCallChanged(); });
        return;
    }

    // Picks the next current call: the only call left; otherwise the first ringing call, else the
    // first open call, else 0. Example: with one held and one open call left, the open one becomes
    // current; with two held calls, none does.
    std::int32_t next = 0;
    if (m_Calls.size() == 1) {
        next = m_Calls.front().contactId;
    } else if (m_Calls.size() > 1) {
        const CallRecord* chosen = nullptr;
        for (const std::int32_t wanted : {TelvarionApi::CallRinging, TelvarionApi::CallOpen}) {
            for (const CallRecord& record : m_Calls) {
                if (!chosen && record.state == wanted)
                    chosen = &record;
            }
        }
        next = chosen ? chosen->contactId : 0;
    }
    // Handlers are told only when the current call really changes.
    if (next == m_CurrentCall)
        return;
    m_CurrentCall = next;
    forEachHandler([](Device& handler) { handler.OnActiveCallChanged(); });
}

// Contact events are logged for the local user (id 0), for contacts that have a call, and for
// every contact only when the log level is above LogInfo.
bool ApiCommunications::shouldLogContact(std::int32_t contactId)
{
    return contactId == 0 || findCall(contactId) || log().level() > LogInfo;
}

void ApiCommunications::contactProperties(std::int32_t contactId, const TelvarionApi::ContactProperties& properties,
                                          std::uint32_t communicationCapabilities)
{
    const bool logged = shouldLogContact(contactId);
    if (logged)
        log().information(CategoryApi,
                          "Connector::ApiCommunications::contactProperties: contact ID: %d communicationCapabilities %d",
                          contactId, static_cast<int>(communicationCapabilities));

    // Builds the name by precedence. DisplayName beats everything and ends the scan. A first or
    // last name (rank 3) beats Jid and WorkPhone, and Jid (rank 2) beats WorkPhone (rank 1). With
    // none of these, the name stays the unknown-contact string. Empty values are skipped.
    Name name;
    name.Set(getString(StringUnknown));
    int rank = 0;
    bool displayNameFound = false;
    TelvarionApi::String firstName;
    TelvarionApi::String lastName;
    for (const auto& [key, value] : properties) {
        if (value.empty())
            continue;
        const std::string& property = key.str();
        if (property == "WorkPhone" && rank == 0) {
            name.Set(value.bytes());
            rank = 1;
            if (logged)
                log().information(CategoryApi, "Connector::ApiCommunications::contactProperties: Phone: %s", value.bytes());
        } else if (property == "Jid" && rank <= 1) {
            name.Set(value.bytes());
            rank = 2;
            if (logged)
                log().information(CategoryApi, "Connector::ApiCommunications::contactProperties: Jid: %s", value.bytes());
        } else if (property == "FirstName") {
            firstName = value;
            rank = 3;
            if (logged)
                log().information(CategoryApi, "Connector::ApiCommunications::contactProperties: First name: %s",
                                  value.bytes());
        } else if (property == "LastName") {
            lastName = value;
            rank = 3;
            if (logged)
                log().information(CategoryApi, "Connector::ApiCommunications::contactProperties: Last name: %s",
                                  value.bytes());
        } else if (property == "DisplayName") {
            name.Set(value.bytes());
            displayNameFound = true;
            if (logged)
                log().information(CategoryApi, "Connector::ApiCommunications::contactProperties: Display name: %s",
                                  value.bytes());
            break;
        }
    }
    // Example: LastName "Ng" and FirstName "Ana" give "Ng Ana"; a FirstName alone gives "Ana" with
    // no leading space.
    if (!displayNameFound && rank == 3) {
        Platform::WString full = decodedName(lastName);
        if (!full.empty())
            full.push_back(u' ');
        full += decodedName(firstName);
        name.Set(full.c_str());
    }

    // Contact 0 is the local user: its name is kept, and its presence is asked for, which later
    // arrives through contactPresence.
    if (contactId == 0) {
        m_LocalUserName = name;
        if (command([](TelvarionApi::Api& api) { return api.requestContactPresence(0); }) != TelvarionApi::ResultOk)
            log().error(CategoryApi,
                        "Connector::ApiCommunications::contactProperties: Requesting contact presence of contact %d "
                        "from QOMX did not succeed.",
                        contactId);
    }
    // A call waiting on this contact's name gets it here, so GetCurrentCallName returns it from
    // now on.
    if (CallRecord* record = findCall(contactId)) {
        log().information(CategoryApi,
                          "Connector::ApiCommunications::contactProperties: Received name '%ws' for callee whose "
                          "contact id is %d. Number of ongoing calls: %u",
                          name.c_str(), contactId, m_CallCount);
        record->name = name;
    }
    // Every handler hears every contact's name, whether or not a call uses it.
    forEachHandler([&name, contactId](Device& handler) { handler.OnContactProperties(name.c_str(), contactId); });
}

void ApiCommunications::contactPresence(const TelvarionApi::Presence& presence)
{
    log().information(CategoryApi, "Connector::ApiCommunications::contactPresence: %d, contactId: %d, free text: %s, "
                                   "location: %s",
                      presence.state(), presence.contactId(), presence.freeText().bytes(), presence.location().bytes());
    const bool isLocalUser = presence.contactId() == 0;
    // Only the local user's presence changes the stored text.
    if (isLocalUser) {
        const unsigned id = presenceStringId(presence.state());
        Platform::copyWide(m_LocalPresenceText, PresenceTextCapacity, id ? getString(id) : nullptr);
    }
    // Handlers are notified on every presence event; for another contact's event they still get
    // the local user's text, with isLocalUser false.
    forEachHandler([this, isLocalUser](Device& handler) {
        handler.OnContactPresence(m_LocalPresenceText, isLocalUser, 0);
    });
    if (isLocalUser || log().level() > LogInfo)
        log().information(CategoryApi, "Connector::ApiCommunications::contactPresence: Presence %d, %ws",
                          presence.state(), m_LocalPresenceText);
}

} // namespace Connector
