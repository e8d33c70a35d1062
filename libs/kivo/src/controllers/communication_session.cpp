/*
 * Gathers one conversation's call, chat and share behind one object, with a participants model
 * that mirrors who is in the chat room and who is in the call. attachCall and attachChat wire the
 * call's and chat's signals into this session, and each change of call, chat or share ends in
 * refreshState. refreshState rebuilds the state bits from whatever is active, announces any
 * change, and hands the session back to the controller for removal once nothing is left. The
 * action states come from the simulation service's sign-in and link status. Two sessions can be
 * paired for a consultation call and the transfer that joins them.
 */
#include <Kivo/Controllers/CommunicationSession.h>

#include <Kivo/Actions/Provider.h>
#include <Kivo/Configuration/Config.h>
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/FtController.h>
#include <Kivo/Controllers/SecurityClassificationController.h>
#include <Kivo/Controllers/XmppChat.h>
#include <Kivo/Controllers/XmppChatController.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/Models/ChatModel.h>
#include <Kivo/Models/CommsSessionParticipants.h>
#include <Kivo/MyRoom/MeetMeVyxActionsHandler.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Simulation/Service.h>
#include <Kivo/Controllers/ZynHandler.h>
#include <Kivo/Webcollab/WebcollabZyn.h>

#include "../kivo_log.h"

#include <Tesk/Printable.h>

namespace Kivo {
namespace Controllers {

namespace {

using Tesk::Core::Logging::LevelInfo;
using Tesk::Core::Logging::LevelWarning;
using MediaEngine::CallBasePtr;
using Participant = Data::CommsSessionParticipant;

// Call recording, when the configuration offers it (item 77), is on the user's request with
// pause and stop on this service.
constexpr int RecordingEnabled = 77;

} // namespace

// With no controller, the participants model gets no contacts and an empty own address, and no
// ZynHandler is made.
CommunicationSession::CommunicationSession(CommsSessionController* controller, const QString& key, QObject* parent,
                                           bool screenSharing)
    : Actions::Source(parent)
    , m_Controller(controller)
    , m_Key(key)
    , m_Participants(new Models::CommsSessionParticipants(controller ? controller->contacts() : nullptr,
                                                          controller ? controller->ownAddress() : QString(), this))
{
    // Guests waiting at the door are reported by the participants model and become a notification
    // through onGuestWaiting.
    connect(m_Participants, &Models::CommsSessionParticipants::participantGuestPending, this,
            &CommunicationSession::onGuestWaiting);
    const Sessions::SessionManagerBase* manager = controller ? controller->sessionManager() : nullptr;
    // The handler exists only for screen-sharing sessions and only when the manager's
    // configuration enables it; otherwise none is created here.
    if (screenSharing && manager && ZynHandler::isEnabled(manager->getConfig()))
        m_ZynHandler = new ZynHandler(this);
}

CommunicationSession::~CommunicationSession() = default;

bool CommunicationSession::chatActive() const
{
    // A chat counts as active from the moment it is attached until it reports Closed, so a chat
    // that is still being invited or opened counts as active.
    return m_Chat && m_Chat->getState() != ChatInterface::Closed;
}

bool CommunicationSession::callActive() const
{
    return m_Call && m_Call->getCallState() != CallBasePtr::NotInACall;
}

bool CommunicationSession::vyxCallActive() const
{
    return callActive() && m_Call->isVyxCall();
}

// In a group chat, ownership comes from the room. Otherwise it is m_Owner, which setShare sets
// when the user's share starts and never clears.
bool CommunicationSession::isSessionOwner() const
{
    if (m_Chat && m_Chat->isGroup())
        return m_Chat->isRoomOwner();
    return m_Owner;
}

QString CommunicationSession::getSessionOwnerName() const
{
    return m_Chat && m_Chat->isGroup() ? m_Chat->getRoomOwnerName() : QString();
}

bool CommunicationSession::isAllowedToInvite() const
{
    // A group chat that is not yet active falls through to the one-party rule below.
    if (m_Chat && m_Chat->isGroup() && chatActive()) {
        // Whoever the room lists, plain members up, may bring people in, to a members-only room
        // too (they become members); in an ad-hoc room anybody may.
        return m_Chat->isAdHoc() || m_Chat->getOwnAffiliation() >= Participant::Member;
    }
    // Outside an active group chat, inviting needs a call in progress or an active chat.
    return (callActive() && m_Call->isInProgress()) || chatActive();
}

bool CommunicationSession::isOnlyAudioCall() const
{
    // Any chat or share makes this false, even when the call itself has no video.
    return callActive() && !m_Call->isVideoCall() && !chatActive() && !m_Share;
}

// Only the consultation session made by createSecondCall has its partner marked as the first call.
// The original session sees the same pair through hasAssociatedSecondCall.
bool CommunicationSession::getHasAssociatedFirstCall() const
{
    return m_Associated && m_AssociatedFirst;
}

QObject* CommunicationSession::associatedSessionObject() const
{
    return m_Associated.data();
}

bool CommunicationSession::hasAssociatedSecondCall() const
{
    return m_Associated && !m_AssociatedFirst;
}

int CommunicationSession::unreadMessages() const
{
    return m_Chat ? m_Chat->getChatModel()->getUnreadCount() : 0;
}

QString CommunicationSession::uri() const
{
    // The address is taken in this order: the call's conference URI or remote address, then the
    // contact's address, then the chat's conversation, and last the session key.
    if (m_Call)
        return m_Call->isConferenceCall() ? m_Call->getConferenceUri()->toString(false) : m_Call->getRemoteAddress();
    if (const Contacts::IContact* contact = party())
        return contact->getAddress();
    return m_Chat ? m_Chat->conversation() : m_Key;
}

QString CommunicationSession::jid() const
{
    if (m_Chat)
        return m_Chat->conversation();
    return party() ? party()->getProperty(Contacts::Properties::Jid).toString() : QString();
}

ChatInterface* CommunicationSession::getChat() const
{
    return m_Chat;
}

Contacts::IContact* CommunicationSession::getContact() const
{
    return m_Contact;
}

int CommunicationSession::getCallRecordMode() const
{
    const Sessions::SessionManagerBase* session = m_Controller ? m_Controller->sessionManager() : nullptr;
    const Configuration::Config* config = session ? session->getConfig() : nullptr;
    // Only two modes come out of here. The configured flag gives OnDemandWithStop, and a missing
    // manager, configuration or flag gives NoRecording.
    return config && config->value(RecordingEnabled).toBool() ? OnDemandWithStop : NoRecording;
}

int CommunicationSession::getConferencingOptions(CommunicationSession* other, bool chatAllowed, QString& reason) const
{
    // A null or identical partner yields no options, with the reason filled in.
    if (!other || other == this) {
        reason = QStringLiteral("A conversation cannot join itself");
        return 0;
    }
    // Bit 1 means the two calls can be merged and bit 2 means the two chats can be merged.
    // Example: both calls in progress, both of the same vyx kind, chat allowed and both chats
    // active gives 3.
    int options = 0;
    if (callActive() && other->callActive() && m_Call->isInProgress() && other->m_Call->isInProgress()
        && m_Call->isVyxCall() == other->m_Call->isVyxCall())
        options |= 1;
    if (chatAllowed && chatActive() && other->chatActive())
        options |= 2;
    if (options == 0)
        reason = QStringLiteral("Both conversations need a call in progress, or both a chat");
    return options;
}

bool CommunicationSession::canTransferWith(CommunicationSession* other, bool chatAllowed, QString& reason) const
{
    Q_UNUSED(chatAllowed)
    if (!other || other == this || !callActive() || !m_Call->isInProgress() || isGroup()) {
        reason = QStringLiteral("Only a call in progress with one party can be transferred");
        return false;
    }
    // The target must not be a group, and a call it already has must be in progress. A target with
    // no call at all passes.
    if (other->isGroup() || (other->m_Call && !other->m_Call->isInProgress())) {
        reason = QStringLiteral("The call can only go to one party");
        return false;
    }
    return true;
}

bool CommunicationSession::isChatSecurityClassificationEnabled() const
{
    const Sessions::SessionManagerBase* session = m_Controller ? m_Controller->sessionManager() : nullptr;
    return session && session->securityClassificationController()
        && session->securityClassificationController()->isChatClassificationEnabled();
}

bool CommunicationSession::isCallSecurityClassificationEnabled() const
{
    const Sessions::SessionManagerBase* session = m_Controller ? m_Controller->sessionManager() : nullptr;
    return session && session->securityClassificationController()
        && session->securityClassificationController()->isCallClassificationEnabled();
}

QString CommunicationSession::getChatSecurityClassification() const
{
    const Sessions::SessionManagerBase* session = m_Controller ? m_Controller->sessionManager() : nullptr;
    return session && session->securityClassificationController()
               ? session->securityClassificationController()->chatClassification()
               : QString();
}

void CommunicationSession::setShareInvitationOrphan(bool orphan)
{
    // Signals only on a real change, so repeated calls with the same value stay silent.
    if (orphan == m_ShareInvitationOrphan)
        return;
    m_ShareInvitationOrphan = orphan;
    emit shareInvitationChanged();
}

void CommunicationSession::setActionsProvider(Actions::Provider* provider)
{
    // Drops every connection from the old provider to this session before switching, so its
    // actionsChanged no longer reaches updateActions.
    if (m_Provider)
        disconnect(m_Provider, nullptr, this, nullptr);
    m_Provider = provider;
    if (provider)
        connect(provider, &Actions::Provider::actionsChanged, this, &CommunicationSession::updateActions);
    // Runs at once so the new provider's actions reflect the current state.
    updateActions();
}

QObject* CommunicationSession::action(int id) const
{
    return m_Provider ? m_Provider->getActionById(id) : nullptr;
}

void CommunicationSession::updateActions()
{
    if (!m_Provider)
        return;
    // Being signed in is needed as well as the link. A link that is up while signed out enables
    // nothing that depends on it.
    Simulation::Service& service = Simulation::Service::shared();
    const bool callsUp = service.isSignedIn() && service.isLinkUp(Simulation::Service::CallsLink);
    const bool chatUp = service.isSignedIn() && service.isLinkUp(Simulation::Service::ChatLink);
    const bool inProgress = m_Call && m_Call->isInProgress();
    // Ringing means an incoming call still in the Incoming or WaitingForUs state. It lets
    // VideoCall stay enabled so the call can be answered with video.
    const bool ringing = m_Call && m_Call->isIncoming()
                         && (m_Call->getCallState() == MediaEngine::CallBasePtr::Incoming
                             || m_Call->getCallState() == MediaEngine::CallBasePtr::WaitingForUs);
    // Each pair is an action id and its enabled state. FileTransfer needs an active one-party chat
    // with a known contact, and CallPark needs only a call in progress with one party, with no
    // link check.
    const QList<QPair<int, bool>> states = {
        {Actions::Action::Chat, chatUp && (chatActive() || party())},
        {Actions::Action::Call, callsUp},
        {Actions::Action::CallFromPhone, callsUp && !inProgress},
        // A ringing call may be answered with video.
        {Actions::Action::VideoCall, callsUp && (!m_Call || inProgress || ringing)},
        {Actions::Action::ShareDesktop, callsUp && !isGroup()},
        {Actions::Action::FileTransfer, chatUp && chatActive() && !isGroup() && party()},
        {Actions::Action::CallPark, inProgress && !isGroup()}};
    for (const auto& state : states) {
        // Ids the provider does not offer are skipped.
        if (Actions::Action* action = m_Provider->getActionById(state.first))
            action->setEnabled(state.second);
    }
}

void CommunicationSession::attachCall(const MediaEngine::Call& call)
{
    // Attaching the current call again does nothing, so no signals are connected twice.
    if (call == m_Call)
        return;
    // Cuts every connection from the old call to this session before it is replaced.
    if (m_Call)
        disconnect(m_Call.get(), nullptr, this, nullptr);
    m_Call = call;
    if (m_Call) {
        CallBasePtr* attached = m_Call.get();
        connect(attached, &CallBasePtr::callStateChanged, this, &CommunicationSession::onCallStateChanged);
        connect(attached, &CallBasePtr::videoStateChanged, this, &CommunicationSession::videoStateChanged);
        connect(attached, &CallBasePtr::opened, this, &CommunicationSession::opened);
        connect(attached, &CallBasePtr::recordingStateChanged, this, &CommunicationSession::callRecordingStateChanged);
        // These lambdas read m_Call when they fire, so they pass the call that is attached at that
        // moment.
        connect(attached, &CallBasePtr::videoRequested, this, [this] { emit addVideoRequest(m_Call); });
        connect(attached, &CallBasePtr::transferFailed, this, [this](int code) { emit transferFailed(m_Call, code); });
        // A call that gains parties makes a conference of the conversation.
        connect(attached, &CallBasePtr::changed, this, [this] {
            syncParticipantsWithCall();
            refreshState(false);
        });
        syncParticipantsWithCall();
    }
    emit callChanged();
    // A call attached while it is already Calling or RemoteRinging would never report that state
    // through callStateChanged, so ringing is emitted here.
    if (m_Call && (m_Call->getCallState() == CallBasePtr::Calling || m_Call->getCallState() == CallBasePtr::RemoteRinging))
        emit ringing(m_Call);
    // The incoming flag lets listeners of sessionStateChanged tell an arriving call from one the
    // user placed.
    refreshState(m_Call && m_Call->isIncoming());
}

void CommunicationSession::onCallStateChanged(CallBasePtr* call, CallBasePtr::CallState state)
{
    // Every change is passed on first, including the final NotInACall, before any teardown.
    emit callStateChanged(call, state);
    if (state == CallBasePtr::RemoteRinging)
        emit ringing(m_Call);
    if (state == CallBasePtr::EarlyMedia)
        emit earlymediaReceived();
    // Invite rights can change when the call is in progress or is disconnecting.
    if (call->isInProgress() || state == CallBasePtr::Disconnecting)
        emit allowedToInviteChanged();
    updateActions();
    // Any state other than NotInACall only recomputes the state bits. The teardown below runs once
    // the call is over.
    if (state != CallBasePtr::NotInACall) {
        refreshState(false);
        return;
    }
    // Every end reason except HungUp counts as ended from the far side, and that flag goes to
    // refreshState as incoming.
    const bool byRemote = call->getEndReason() != CallBasePtr::HungUp;
    if (call->getEndReason() == CallBasePtr::Transferred)
        emit transferDone();
    emit closed();
    // Both sides of the pair are cleared so neither keeps pointing at a session whose call has
    // ended.
    if (m_Associated) {
        CommunicationSession* associated = m_Associated;
        setAssociatedSession(nullptr, false);
        associated->setAssociatedSession(nullptr, false);
    }
    // Participants keep their entries and only lose the audio-conference bit. The user's own entry
    // is left as it is here.
    for (Participant* participant : m_Participants->getParticipantsExcludeSelf())
        m_Participants->setStateBits(participant->getAddress(), Participant::InAudioConference, false);
    // Disconnecting before dropping m_Call keeps any late signal from the old call out of this
    // session.
    disconnect(call, nullptr, this, nullptr);
    m_Call = nullptr;
    emit callChanged();
    // m_Call is already null, so CallFlag drops out. Without a chat or share the state becomes
    // Empty and the controller removes the session.
    refreshState(byRemote);
}

void CommunicationSession::syncParticipantsWithCall()
{
    if (!m_Call)
        return;
    // A one-party call counts as a single party, its remote address.
    const QStringList parties = m_Call->isConferenceCall() ? m_Call->getParties() : QStringList{m_Call->getRemoteAddress()};
    // The bit is only ever set here, never cleared. Clearing happens when the call ends.
    for (const QString& party : parties)
        m_Participants->setStateBits(party, Participant::InAudioConference, true);
    m_Participants->self()->setState(m_Participants->self()->getState() | Participant::InAudioConference);
    m_Participants->self()->setMuted(m_Call->isMicrophoneMuted());
}

void CommunicationSession::attachChat(XmppChat* chat)
{
    // The same chat is not connected twice.
    if (chat == m_Chat)
        return;
    if (m_Chat)
        disconnect(m_Chat, nullptr, this, nullptr);
    m_Chat = chat;
    if (chat) {
        connect(chat, &ChatInterface::stateChanged, this, &CommunicationSession::onChatStateChanged);
        // Destruction of the chat runs the same path as a state change, so listeners re-read
        // chatActive.
        connect(chat, &QObject::destroyed, this, &CommunicationSession::onChatStateChanged);
        connect(chat, &ChatInterface::roomChanged, this, &CommunicationSession::participantUpdated);
        connect(chat, &XmppChat::occupantAdded, this, [this](const QString& address, int affiliation, bool initial) {
            m_Participants->addParticipant(address, affiliation, Participant::InChat, initial, guestName(address));
            emit participantUpdated();
        });
        connect(chat, &XmppChat::occupantRemoved, this, [this](const QString& address, int, int reason) {
            // Someone who is only in the chat is removed. Someone who is also in the call keeps
            // the entry and loses only the chat bit.
            if (Participant* gone = m_Participants->participant(address)) {
                if (gone->getState() == Participant::InChat)
                    m_Participants->removeParticipant(address, reason);
                else
                    m_Participants->setStateBits(address, Participant::InChat, false);
            }
            emit participantUpdated();
            emit allowedToInviteChanged();
        });
        connect(chat, &XmppChat::occupantAffiliationChanged, m_Participants,
                &Models::CommsSessionParticipants::setAffiliation);
        connect(chat, &ChatInterface::roomOwnerChanged, this, &CommunicationSession::allowedToInviteChanged);
        connect(chat->getChatModel(), &Models::ChatModel::unreadCountChanged, this,
                &CommunicationSession::unreadMessagesChanged);
        // Each new message lets the controller update the session, for example its place in the
        // session list.
        connect(chat->getChatModel(), &Models::ChatModel::messageAdded, this, [this] {
            if (m_Controller)
                m_Controller->updateSession(this);
        });
        // Occupants already in the room are added at once, because occupantAdded reports only
        // later arrivals.
        QList<QPair<QString, int>> occupants;
        for (const XmppChat::Occupant& occupant : chat->occupants())
            occupants.append({occupant.address, occupant.affiliation});
        m_Participants->addInitialParticipants(occupants, Participant::InChat);
    }
    emit chatActiveChanged();
    // A chat the user did not open counts as incoming.
    refreshState(chat && !chat->isOutgoing());
}

void CommunicationSession::onChatStateChanged()
{
    emit chatActiveChanged();
    emit allowedToInviteChanged();
    updateActions();
    // The controller hears of the chat only once it is Active, not while it is still opening.
    if (m_Controller && chatActive() && m_Chat->getState() == ChatInterface::Active)
        m_Controller->chatReady(this);
    refreshState(false);
}

void CommunicationSession::setContact(Contacts::IContact* contact)
{
    if (contact == m_Contact)
        return;
    m_Contact = contact;
    emit contactChanged();
}

void CommunicationSession::setMyRoom(bool myRoom, bool own)
{
    m_MyRoom = myRoom;
    m_OwnMyRoom = own;
    // The owner moderates the room's audio conference.
    if (myRoom && own && !m_Participants->getMeetMeVyxActionsHandler())
        m_Participants->setMeetMeVyxActionsHandler(new MyRoom::MeetMeVyxActionsHandler(m_Participants));
}

void CommunicationSession::setShare(bool active)
{
    if (active == m_Share)
        return;
    m_Share = active;
    // The first activation creates a share object with id 0, owned by the user, which
    // closeWebcollab treats as local. The object is kept after deactivation and reused.
    if (active && !m_WebCollab) {
        m_WebCollab = new Webcollab::WebcollabBase(0, this);
        m_WebCollab->setOwner(true);
    }
    if (active)
        m_Owner = true;
    // The user's own share shows the desktop as soon as it runs.
    if (m_WebCollab) {
        // Turning the share off returns the object to None and takes the floor away. getWebCollab
        // hides the object while the share is off.
        m_WebCollab->setState(active ? Webcollab::WebcollabBase::Sharing : Webcollab::WebcollabBase::None);
        m_WebCollab->setFloorHolder(active);
    }
    refreshState(false);
}

void CommunicationSession::setAssociatedSession(CommunicationSession* session, bool first)
{
    // Signals only when the partner or the first-call flag changes.
    if (session == m_Associated && first == m_AssociatedFirst)
        return;
    m_Associated = session;
    // With no partner the first-call flag is always false.
    m_AssociatedFirst = session && first;
    emit hasAssociatedFirstCallChanged();
    emit allowedToInviteChanged();
}

void CommunicationSession::refreshState(bool incoming)
{
    // The state is a bit set. Example: an active group chat together with a call gives Chat |
    // CallFlag | Conference.
    uint state = Empty;
    if (chatActive())
        state |= Chat;
    if (callActive())
        state |= CallFlag;
    if (m_Share)
        state |= Share;
    const bool group = (m_Chat && m_Chat->isGroup()) || (m_Call && m_Call->isConferenceCall()) || m_MyRoom;
    // Conference is added only when something is active, so a group with nothing left still
    // becomes Empty.
    if (state != Empty && group)
        state |= Conference;
    // The moderation handler is told whether the call is up on every refresh, even when the state
    // has not changed.
    if (MyRoom::MeetMeVyxActionsHandler* conference = m_Participants->getMeetMeVyxActionsHandler())
        conference->setConferenceStarted(state & CallFlag);
    if (state == m_State)
        return;
    const uint previous = m_State;
    m_State = state;
    KIVO_LOG(LevelInfo) << "Session " << Tesk::printable(m_Key) << " state " << previous << " -> " << state;
    updateActions();
    emit stateChanged();
    emit sessionStateChanged(this, previous, state, incoming);
    // Removal comes last, after all listeners have seen the Empty state.
    if (state == Empty && m_Controller)
        m_Controller->remove(this);
}

void CommunicationSession::acceptChat()
{
    if (!m_Chat)
        return;
    // Accepting also makes the chat visible to the user.
    m_Chat->accept();
    m_Chat->setVisibleToUser(true);
}

void CommunicationSession::closeChat()
{
    if (m_Chat)
        m_Chat->close();
}

void CommunicationSession::close()
{
    // The call, the chat and the share are each closed in turn. Each close is a request, and the
    // state falls to Empty as they report back.
    if (m_Call)
        m_Call->close();
    closeChat();
    closeWebcollab();
}

void CommunicationSession::closeWebcollab()
{
    // A share of the service ends when the service says so.
    if (const Webcollab::WebcollabBase* share = getWebCollab(); share && share->shareId() != 0) {
        Simulation::Service::shared().endShare(share->shareId());
        return;
    }
    // A local share with id 0, or no share at all, is simply switched off.
    setShare(false);
}

void CommunicationSession::addParticipants(const QString& participants, const QString& text)
{
    Q_UNUSED(text)
    if (!m_Controller)
        return;
    QStringList addresses;
    QStringList unreachable;
    // Names are split on commas, trimmed and resolved. Example: "ann,bob", where only ann
    // resolves, adds ann and reports bob through failedToAddContacts.
    for (const QString& participant : participants.split(',', Qt::SkipEmptyParts)) {
        const QString address = m_Controller->resolve(participant.trimmed());
        if (address.isEmpty())
            unreachable.append(participant.trimmed());
        else if (address.compare(m_Controller->ownAddress(), Qt::CaseInsensitive) != 0
                 && !m_Participants->participant(address))
            addresses.append(address);
    }
    if (!unreachable.isEmpty())
        emit m_Controller->failedToAddContacts(unreachable);
    if (addresses.isEmpty())
        return;
    KIVO_LOG(LevelInfo) << "Adding " << Tesk::printable(addresses.join(", ")) << " to " << Tesk::printable(m_Key);
    Simulation::Service& service = Simulation::Service::shared();
    // Parties are added to a call in progress one by one. Each refusal emits
    // addingParticipantCallToConferenceFailed with 403 for that address.
    if (callActive() && m_Call->isInProgress()) {
        for (const QString& address : qAsConst(addresses)) {
            if (!service.addCallParty(m_Call->getCallId(), address)) {
                if (MediaEngine::CallControllerBase* calls = m_Controller->callController())
                    emit calls->addingParticipantCallToConferenceFailed(403, address);
            }
        }
    }
    // Without an active chat only the call is extended.
    if (!chatActive())
        return;
    if (m_Chat->isGroup()) {
        // A group chat invites the new addresses into the existing room.
        m_Controller->xmppChats()->inviteToRoom(m_Chat->conversation(), addresses);
        return;
    }
    // A chat with one party grows into a group chat of its own.
    m_Controller->createChat(QStringList{m_Chat->conversation()} + addresses);
}

void CommunicationSession::transferCall(const QString& target)
{
    if (!m_Call)
        return;
    // An empty target means joining the paired first call with this one, and only in the session
    // that holds the first-call mark.
    if (target.trimmed().isEmpty()) {
        if (getHasAssociatedFirstCall())
            transferCallToThis();
        return;
    }
    const QString address = m_Controller ? m_Controller->resolve(target.trimmed()) : target.trimmed();
    // An unresolved name is passed on as typed.
    m_Call->transfer(address.isEmpty() ? target.trimmed() : address);
}

void CommunicationSession::transferCallToThis()
{
    CommunicationSession* first = m_Associated;
    // Needs the mark and a live call on both sides. Otherwise it only logs a warning.
    if (!getHasAssociatedFirstCall() || !first || !first->m_Call || !m_Call) {
        KIVO_LOG(LevelWarning) << "No first call to join with the call of " << Tesk::printable(m_Key);
        return;
    }
    // The service joins the first call with this session's call. Failure is reported as
    // transferFailed with code 0.
    if (!Simulation::Service::shared().transferCallTo(first->m_Call->getCallId(), m_Call->getCallId()))
        emit transferFailed(m_Call, 0);
}

void CommunicationSession::setCallTransferAssociatedSession(CommunicationSession* session, bool first)
{
    setAssociatedSession(session, first);
}

void CommunicationSession::createSecondCall(const QString& number, bool audio)
{
    if (!m_Controller || !m_Call || !m_Call->isInProgress())
        return;
    // The new session is rejected if it is null or this same session.
    CommunicationSession* second = m_Controller->placeConsultationCall(number, !audio);
    if (!second || second == this)
        return;
    // The new session records this one as its first call, and this one records the new session as
    // its second.
    second->setAssociatedSession(this, true);
    setAssociatedSession(second, false);
}

void CommunicationSession::parkCall(const QString& extension)
{
    if (m_Call)
        m_Call->park(extension);
}

// A click moves through the recording states: recording goes to paused, paused goes to recording,
// and anything else starts recording.
void CommunicationSession::callRecordClicked()
{
    if (!m_Call || getCallRecordMode() < Always)
        return;
    switch (m_Call->getCallRecordingState()) {
    case CallBasePtr::Recording:
        m_Call->pauseRecording();
        break;
    case CallBasePtr::RecordingPaused:
        m_Call->resumeRecording();
        break;
    default:
        m_Call->startRecording();
        break;
    }
}

void CommunicationSession::callRecordStopClicked()
{
    // Stopping is allowed only in OnDemandWithStop mode.
    if (m_Call && getCallRecordMode() == OnDemandWithStop)
        m_Call->stopRecording();
}

void CommunicationSession::transferToExecutive()
{
    // The address comes from the execaddress property of the object that sent the signal. A direct
    // call has no sender, so nothing is transferred.
    const QString executive = sender() ? sender()->property("execaddress").toString() : QString();
    if (!m_Call || executive.isEmpty()) {
        KIVO_LOG(LevelWarning) << "No executive to hand the call of " << Tesk::printable(m_Key) << " to";
        return;
    }
    m_Call->transfer(executive);
}

void CommunicationSession::fileDropped(const QUrl& file)
{
    // Only local files, dropped on a session with a chat, start a transfer.
    if (!m_Controller || !m_Chat || !file.isLocalFile())
        return;
    if (FtController* transfers = m_Controller->fileTransfers())
        transfers->startFileTransfer(m_Chat, file.toLocalFile());
}

void CommunicationSession::setCurrentCallSecurityClassification(const QString& classification)
{
    if (classification == m_CallClassification)
        return;
    m_CallClassification = classification;
    emit securityChanged();
}

QString CommunicationSession::guestName(const QString& address) const
{
    // A guest has no contact of the user's: the name given at the door is all there is.
    const std::optional<Simulation::RoomRecord> room =
        m_Chat ? Simulation::Service::shared().room(m_Chat->conversation()) : std::nullopt;
    return room ? room->guestNames.value(address.toLower()) : QString();
}

void CommunicationSession::onGuestWaiting(const QString& jid)
{
    if (Participant* guest = m_Participants->participant(jid))
        emit showGuestNotification(this, guest->getContact());
}

void CommunicationSession::handleNewGuestRequestAccepted(const QString& jid)
{
    // The guest is given the Guest affiliation locally before the service is told, and then the
    // notification is withdrawn.
    m_Participants->setAffiliation(jid, Participant::Guest);
    if (m_Chat)
        Simulation::Service::shared().answerGuest(m_Chat->conversation(), jid, true);
    if (Participant* guest = m_Participants->participant(jid))
        emit hideGuestNotification(this, guest->getContact());
}

void CommunicationSession::handleNewGuestRequestRejected(const QString& jid)
{
    // The contact is taken before removal, so the hide notification still names the guest after
    // the entry is gone.
    Participant* guest = m_Participants->participant(jid);
    Contacts::IContact* contact = guest ? guest->getContact() : nullptr;
    if (m_Chat)
        Simulation::Service::shared().answerGuest(m_Chat->conversation(), jid, false);
    m_Participants->removeParticipant(jid, Participant::Dismissed);
    emit hideGuestNotification(this, contact);
}

QObject* CommunicationSession::callObject() const
{
    return m_Call.get();
}

QObject* CommunicationSession::chatObject() const
{
    return m_Chat;
}

QObject* CommunicationSession::contactObject() const
{
    return m_Contact;
}

QObject* CommunicationSession::participantsObject() const
{
    return m_Participants;
}

Webcollab::WebcollabBase* CommunicationSession::getWebCollab() const
{
    // Returns null whenever the share is off, even while a share object is kept.
    return m_Share ? m_WebCollab.data() : nullptr;
}

QObject* CommunicationSession::getZynHandler() const
{
    return m_ZynHandler;
}

QObject* CommunicationSession::webcollabObject() const
{
    return getWebCollab();
}

} // namespace Controllers
} // namespace Kivo
