/*
 * Maps calls, chats and screen shares to CommunicationSession objects, tracked in m_Sessions and
 * indexed by string key in m_ByKey and by call id in m_ByCall. Keys are "c:<contact id>",
 * "a:<address>", "r:<room>", "conf:<call id>" or "share:<addresses>". Engine signals reach onCall
 * and onChat, which find or make a session, attach the call or chat, then announce it with
 * sessionCreated and, for the user's own requests, sessionReady. User requests go to the call
 * controller, chat controller or share handler. m_NextCallTarget, set just before placeCall,
 * steers the next call into an existing session. remove drops a session from every index.
 */
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/GuestHelper.h>

#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/Controllers/ZynHandler.h>
#include <Kivo/Controllers/ExecutiveHandler.h>
#include <Kivo/Controllers/XmppChat.h>
#include <Kivo/Controllers/XmppChatController.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/Services/Xmpp/XmppJidValidator.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Settings.h>
#include <Kivo/Simulation/Service.h>
#include <Kivo/Utils/PhoneNumberParser.h>
#include <Kivo/Vyx/VyxCallback.h>

#include "../kivo_log.h"

#include <Tesk/Printable.h>

#include <algorithm>

namespace Kivo {
namespace Controllers {

namespace {

using Tesk::Core::Logging::LevelInfo;
using Tesk::Core::Logging::LevelWarning;
using Utils::PhoneNumberParser;

// The service runs this many conversations of one user at a time; one more asks the
// program to close a chat.
constexpr int SessionLimit = 10;
// The device the service rings for the user's calls: "PC", "MOBILE", "DESKPHONE" or "ALL".
const char* const DefaultRingDeviceKey = "settings/actions/defaultRingDevice";
// A room whose entry failed is not tried again for so long when asked for again at once.
constexpr qint64 RefusedRoomMemoryMs = 1000;

} // namespace

// m_Clock starts here and never restarts, so onRoomRefused and refusedLately compare milliseconds
// since construction. connectEngine runs once, with whatever call and chat controllers the session
// manager has at this point.
CommsSessionController::CommsSessionController(Sessions::SessionManagerBase* session)
    : QObject(session)
    , m_SessionManager(session)
    , m_GuestHelper(new GuestHelper(this))
{
    qRegisterMetaType<Kivo::MediaEngine::Call>("Kivo::MediaEngine::Call");
    qRegisterMetaType<Kivo::Controllers::CommunicationSession*>("Kivo::Controllers::CommunicationSession*");
    qRegisterMetaType<Kivo::MediaEngine::CallBasePtr*>("Kivo::MediaEngine::CallBasePtr*");
    qRegisterMetaType<Kivo::Contacts::ContactPtr>("Kivo::Contacts::ContactPtr");
    m_Clock.start();
    connectEngine();
}

CommsSessionController::~CommsSessionController() = default;

void CommsSessionController::connectEngine()
{
    // Both call directions go to onCall. Only the incoming flag differs, and it decides whether
    // sessionReady follows at once.
    if (MediaEngine::CallControllerBase* calls = callController()) {
        connect(calls, &MediaEngine::CallControllerBase::outgoingCall, this,
                [this](const MediaEngine::Call& call) { onCall(call, false); });
        connect(calls, &MediaEngine::CallControllerBase::incomingCall, this,
                [this](const MediaEngine::Call& call) { onCall(call, true); });
    }
    connect(&Simulation::Service::shared(), &Simulation::Service::shareUpdated, this,
            &CommsSessionController::onShareUpdated);
    if (XmppChatController* chats = xmppChats()) {
        connect(chats, &XmppChatController::chatOpened, this, &CommsSessionController::onChat);
        // A My Room that is not there is reported by the name of its room.
        connect(chats, &XmppChatController::roomUnavailable, this, [this](const QString& jid, bool myRoom) {
            // NoError passes the password check in onRoomRefused, so an unavailable room is
            // remembered as refused.
            onRoomRefused(jid, ChatError::NoError);
            // section keeps the text before the first '@': "name@host" gives "name".
            if (myRoom)
                emit errorJoiningRoom(jid.section('@', 0, 0));
        });
    }
}

void CommsSessionController::onRoomRefused(const QString& roomJid, ChatError::ChatRoomJoinError error)
{
    // Without a password the user is asked for one: that entry goes on.
    if (error == ChatError::PasswordRequired || error == ChatError::WrongPassword)
        return;
    // Times are m_Clock milliseconds. Example: a room refused at 5000 counts as refused up to
    // 5999. The first refusal of any room at 6000 or later prunes it.
    const qint64 now = m_Clock.elapsed();
    // Rooms a flood names one after the other are forgotten as soon as they may be tried again.
    for (auto it = m_RefusedRooms.begin(); it != m_RefusedRooms.end();) {
        if (now - it.value() >= RefusedRoomMemoryMs)
            it = m_RefusedRooms.erase(it);
        else
            ++it;
    }
    // Keys are trimmed and lowercased, as in refusedLately. insert replaces an older time for the
    // same room.
    m_RefusedRooms.insert(roomJid.trimmed().toLower(), now);
}

bool CommsSessionController::refusedLately(const QString& roomJid) const
{
    const auto found = m_RefusedRooms.constFind(roomJid.trimmed().toLower());
    // An entry 1000 ms old or older counts as not refused, even while it waits to be pruned.
    return found != m_RefusedRooms.constEnd() && m_Clock.elapsed() - found.value() < RefusedRoomMemoryMs;
}

Sessions::SessionManagerBase* CommsSessionController::sessionManager() const
{
    return m_SessionManager;
}

Contacts::Contacts* CommsSessionController::contacts() const
{
    return m_SessionManager ? m_SessionManager->contactsManager().data() : nullptr;
}

MediaEngine::CallControllerBase* CommsSessionController::callController() const
{
    return m_SessionManager ? m_SessionManager->callController() : nullptr;
}

XmppChatController* CommsSessionController::xmppChats() const
{
    return m_SessionManager ? m_SessionManager->xmppChatController() : nullptr;
}

FtController* CommsSessionController::fileTransfers() const
{
    return m_SessionManager ? m_SessionManager->fileTransferController() : nullptr;
}

QString CommsSessionController::ownAddress() const
{
    const auto account = Simulation::Service::shared().signedInAccount();
    // Prefers the account signed in to the service, then the session manager's user name. Empty
    // when neither exists.
    return account ? account->userName : (m_SessionManager ? m_SessionManager->userName() : QString());
}

QString CommsSessionController::getOriginatorKey()
{
    return QStringLiteral("originatorUri");
}

QString CommsSessionController::getDestinationKey()
{
    return QStringLiteral("destinationUri");
}

CommunicationSession* CommsSessionController::getSession(int contactId) const
{
    // Finds only sessions keyed by a listed contact's id. Sessions keyed by address, room,
    // conference or share, or with a "#<call id>" suffix, are not found.
    return m_ByKey.value(QStringLiteral("c:%1").arg(contactId));
}

CommunicationSession* CommsSessionController::getSession(const MediaEngine::Call& call) const
{
    // A null call gives nullptr. Several call ids may map to one session.
    return call ? m_ByCall.value(call->getCallId()) : nullptr;
}

CommunicationSession* CommsSessionController::sessionOfUri(const QString& uri) const
{
    for (CommunicationSession* session : m_Sessions) {
        // An empty uri matches nothing. Otherwise the first session in creation order whose uri
        // matches, ignoring case, wins.
        if (!uri.isEmpty() && session->uri().compare(uri, Qt::CaseInsensitive) == 0)
            return session;
    }
    return nullptr;
}

Contacts::IContact* CommsSessionController::contactOf(const QString& address) const
{
    Contacts::Contacts* list = contacts();
    if (!list || address.isEmpty())
        return nullptr;
    // An exact address match comes first. Number matching follows only for addresses without '@'
    // whose normalized form has at least three characters.
    if (Contacts::IContact* contact = list->findByAddress(address))
        return contact;
    // A number reaches the contact that has it, whichever number it is.
    const QString number = PhoneNumberParser::normalizePhoneNumber(address);
    if (number.size() < 3 || address.contains('@'))
        return nullptr;
    // Scans every contact and each of its number keys, with both sides normalized the same way.
    // The first contact in list order with a match wins.
    for (Contacts::IContact* contact : list->contacts()) {
        for (Contacts::Properties::Key key : Contacts::Properties::numberKeys()) {
            if (PhoneNumberParser::normalizePhoneNumber(contact->getProperty(key).toString()) == number)
                return contact;
        }
    }
    return nullptr;
}

QString CommsSessionController::keyOf(const QString& address, Contacts::IContact** contact) const
{
    Contacts::IContact* found = contactOf(address);
    if (contact)
        *contact = found;
    // Listed contacts key by id, e.g. "c:42", so one person has one session whatever address
    // reached them. Others key by address: " Name@Host " and "name@host" both give "a:name@host".
    return found ? QStringLiteral("c:%1").arg(found->getId()) : QStringLiteral("a:") + address.trimmed().toLower();
}

QString CommsSessionController::resolve(const QString& participant) const
{
    bool isId = false;
    // A positive integer is a contact id. "0", negatives and other text are checked as addresses
    // instead.
    const int id = participant.toInt(&isId);
    if (isId && id > 0) {
        Contacts::IContact* contact = contacts() ? contacts()->getContact(id) : nullptr;
        if (!contact)
            return QString();
        // The contact's address wins, then the first non-empty number in numberKeys order. An
        // unknown id, or a contact with neither, gives an empty string.
        if (!contact->getAddress().isEmpty())
            return contact->getAddress();
        for (Contacts::Properties::Key key : Contacts::Properties::numberKeys()) {
            if (!contact->getProperty(key).toString().isEmpty())
                return contact->getProperty(key).toString();
        }
        return QString();
    }
    // A callable address is returned trimmed. Anything the service cannot call gives an empty
    // string.
    return Simulation::Service::isCallableAddress(participant) ? participant.trimmed() : QString();
}

bool CommsSessionController::callGoesOnWith(const QStringList& addresses) const
{
    const MediaEngine::CallControllerBase* calls = callController();
    if (!calls)
        return false;
    // The service names a call's far end as it was asked for: the addresses, trimmed, in turn.
    QStringList asked;
    for (const QString& address : addresses)
        asked.append(address.trimmed());
    // Example: {" a ", "b"} gives "a, b". That matches a call to "A, B" but not one to "b, a":
    // order counts, case does not.
    const QString remote = asked.join(QStringLiteral(", "));
    const QList<MediaEngine::Call> going = calls->getCalls();
    return std::any_of(going.cbegin(), going.cend(), [&remote](const MediaEngine::Call& call) {
        return call->getCallState() != MediaEngine::CallBasePtr::NotInACall
               && call->getRemoteAddress().compare(remote, Qt::CaseInsensitive) == 0;
    });
}

CommunicationSession* CommsSessionController::makeSession(const QString& key, bool screenSharing)
{
    // Replaces any session the key held in m_ByKey. Nothing is announced until add runs, after a
    // call, chat or share is attached.
    auto* session = new CommunicationSession(this, key, this, screenSharing);
    m_Sessions.append(session);
    m_ByKey.insert(key, session);
    return session;
}

void CommsSessionController::add(CommunicationSession* session, bool incoming)
{
    KIVO_LOG(LevelInfo) << "Conversation " << Tesk::printable(session->key())
                        << (incoming ? " from the far end" : " of the user");
    m_GuestHelper->watch(session);
    emit sessionCreated(session, incoming);
    // Checked after the session is counted, so the 11th session and each one beyond it emit the
    // signal.
    if (m_Sessions.size() > SessionLimit)
        emit commsSessionsLimitExceeded();
}

void CommsSessionController::chatReady(CommunicationSession* session)
{
    // Only sessions queued by onChat get sessionReady here, and only once, since they leave the
    // queue. Any other session is ignored.
    for (int i = 0; i < m_AwaitingReady.size(); ++i) {
        if (m_AwaitingReady.at(i) == session) {
            m_AwaitingReady.removeAt(i);
            emit sessionReady(session);
            return;
        }
    }
}

void CommsSessionController::remove(CommunicationSession* session)
{
    // A session that is not tracked is ignored, so removing one twice does nothing.
    if (!m_Sessions.removeOne(session))
        return;
    // The key is dropped only if it still points to this session, so a newer session under the
    // same key stays reachable.
    if (m_ByKey.value(session->key()) == session)
        m_ByKey.remove(session->key());
    for (auto it = m_ByCall.begin(); it != m_ByCall.end();) {
        if (it.value() == session)
            it = m_ByCall.erase(it);
        else
            ++it;
    }
    KIVO_LOG(LevelInfo) << "Conversation " << Tesk::printable(session->key()) << " ended";
    emit sessionRemoved(session);
    // deleteLater keeps the object usable by receivers of sessionRemoved until control returns to
    // the event loop.
    session->deleteLater();
}

void CommsSessionController::onCall(const MediaEngine::Call& call, bool incoming)
{
    Contacts::IContact* contact = nullptr;
    // m_NextCallTarget is consumed by the first call event after it is set, whichever call that
    // is, and steers that call into the session with that key.
    QString key = m_NextCallTarget;
    m_NextCallTarget.clear();
    if (key.isEmpty()) {
        // Conferences key by call id, e.g. "conf:7". Other calls key by their far end through
        // keyOf, which also finds the listed contact.
        key = call->isConferenceCall() ? QStringLiteral("conf:%1").arg(call->getCallId())
                                       : keyOf(call->getRemoteAddress(), &contact);
    }
    CommunicationSession* session = m_ByKey.value(key);
    // A second call with the same party is a conversation of its own.
    if (session && session->callActive())
        session = nullptr, key += QStringLiteral("#%1").arg(call->getCallId());
    const bool created = !session;
    if (created) {
        session = makeSession(key);
        // A far end with no listed contact gets a temporary one. Emergency numbers and addresses
        // with '@' fill Address; other numbers, e.g. "12345", fill WorkNumber.
        if (!contact && !call->isConferenceCall() && contacts()) {
            contact = contacts()->createTemporaryContact(session);
            contact->setProperty(isEmergencyNumber(call->getRemoteAddress()) || call->getRemoteAddress().contains('@')
                                     ? Contacts::Properties::Address
                                     : Contacts::Properties::WorkNumber,
                                 call->getRemoteAddress());
        }
        session->setContact(contact);
    }
    // Every call id points to its session, so one session may hold several ids. remove drops them
    // all.
    m_ByCall.insert(call->getCallId(), session);
    nameExecutive(*call.get());
    // The service presents a caller of its own by name, as the far end's name.
    if (contact && !contact->isTemporary() && !contact->getDisplayName().isEmpty())
        call->setRemoteName(contact->getDisplayName());
    // The far end handing the call on is a transfer into this conversation. A conversation whose
    // contact is not its far end keeps it, whatever number its call reaches: a My Room's is its
    // owner's, and the bridge it dials (a number a listed contact may have too) is nobody's.
    connect(call.get(), &MediaEngine::CallBasePtr::changed, session, [this, session, call = call.get()] {
        // A call placed for an executive learns so from the service once it is under way.
        nameExecutive(*call);
        // Runs on every change of the call and is disconnected when the session, its context
        // object, is destroyed. It acts only when a non-conference call's far end differs from the
        // session party's address.
        Contacts::IContact* current = session->party();
        if (call->getRemoteAddress().isEmpty() || call->isConferenceCall() || !current
            || current->getAddress().compare(call->getRemoteAddress(), Qt::CaseInsensitive) == 0)
            return;
        // An unknown new far end renames a temporary party in place. A listed one replaces the
        // party and reports a transfer. An unknown far end with a listed party changes nothing.
        Contacts::IContact* party = contactOf(call->getRemoteAddress());
        if (!party && current->isTemporary()) {
            current->setProperty(Contacts::Properties::Address, call->getRemoteAddress());
            return;
        }
        if (party && party != current) {
            session->setContact(party);
            call->setRemoteName(party->getDisplayName());
            emit callTransferred(session);
        }
    });
    session->attachCall(call);
    // add runs last, so receivers of sessionCreated find the call already attached and mapped.
    if (created)
        add(session, incoming);
    if (!incoming)
        emit sessionReady(session);
}

void CommsSessionController::onChat(XmppChat* chat, bool incoming)
{
    Contacts::IContact* contact = nullptr;
    // Group chats key by lowercased room and have no contact. One-to-one chats key through keyOf,
    // as calls do, so a call and a chat with one contact share a session.
    const QString key =
        chat->isGroup() ? QStringLiteral("r:") + chat->conversation().toLower() : keyOf(chat->conversation(), &contact);
    CommunicationSession* session = m_ByKey.value(key);
    const bool created = !session;
    if (created) {
        session = makeSession(key);
        if (!chat->isGroup() && !contact && contacts()) {
            contact = contacts()->createTemporaryContact(session);
            // A temporary contact gets the conversation as both its Address and its Jid.
            contact->setProperty(Contacts::Properties::Address, chat->conversation());
            contact->setProperty(Contacts::Properties::Jid, chat->conversation());
        }
        session->setContact(contact);
    }
    session->attachChat(chat);
    if (created)
        add(session, incoming);
    // Outgoing chats are ready once Active; until then they wait in m_AwaitingReady for chatReady.
    // Incoming chats get no sessionReady here.
    if (incoming)
        return;
    if (chat->getState() == ChatInterface::Active)
        emit sessionReady(session);
    else
        m_AwaitingReady.append(session);
}

void CommsSessionController::nameExecutive(MediaEngine::CallBasePtr& call) const
{
    if (!call.isExecutiveCall())
        return;
    // Only a listed contact's display name is set. An executive with no contact keeps the name the
    // call already had.
    if (const Contacts::IContact* executive = contactOf(call.getExecutiveAddress()))
        call.setExecutiveName(executive->getDisplayName());
}

MediaEngine::Call CommsSessionController::placeCall(const QStringList& addresses, bool video, bool fromPhone)
{
    MediaEngine::CallControllerBase* calls = callController();
    if (!calls)
        return nullptr;
    // Checked before anything else: one emergency number in the list refuses the whole call and
    // emits emergencyCallNotification.
    for (const QString& address : addresses) {
        if (isEmergencyNumber(address)) {
            KIVO_LOG(LevelWarning) << "Emergency call to " << Tesk::printable(address)
                                   << " not placed: this service cannot make one";
            emit emergencyCallNotification();
            return nullptr;
        }
    }
    QString asExecutive;
    if (ExecutiveHandler* executives = m_SessionManager ? m_SessionManager->getExecutiveHandler() : nullptr) {
        // The user's own contact among the choices means the user's own calls.
        const Contacts::IContact* executive = executives->getExecutiveCallContact();
        // asExecutive stays empty unless the handler returns a contact that reports isExecutive.
        if (executive && executive->isExecutive())
            asExecutive = executive->getAddress();
    }
    KIVO_LOG(LevelInfo) << "Call requested to " << Tesk::printable(addresses.join(", ")) << (video ? " with video" : "");
    // The server's call control rings the user's phone: it may refuse before any call exists.
    Vyx::VyxCallback* callControl = m_SessionManager ? m_SessionManager->vyxCallback() : nullptr;
    // Without call control, a from-phone call still goes to the call controller. Only a refusal
    // stops it.
    if (fromPhone && callControl && !callControl->requestCall(addresses))
        return nullptr;
    const MediaEngine::Call call = calls->placeCall(addresses, video, fromPhone, asExecutive);
    // m_LastDialed changes only when a call object comes back; e.g. {"a", "b"} gives "a, b".
    if (call)
        m_LastDialed = addresses.join(QStringLiteral(", ")).trimmed();
    return call;
}

CommunicationSession* CommsSessionController::placeConsultationCall(const QString& number, bool video)
{
    const QString address = resolve(number);
    if (address.isEmpty())
        return nullptr;
    // getSession finds the call only if onCall has already run for it, since only onCall fills
    // m_ByCall. A failed resolve or placeCall gives nullptr.
    return getSession(placeCall({address}, video, false));
}

bool CommsSessionController::isEmergencyNumber(const QString& address) const
{
    static const QStringList numbers = {QStringLiteral("112"), QStringLiteral("911"), QStringLiteral("999")};
    return numbers.contains(PhoneNumberParser::normalizePhoneNumber(address));
}

void CommsSessionController::createCall(const QStringList& addresses, bool video)
{
    placeCall(addresses, video, false);
}

void CommsSessionController::createCallFromPhone(const QStringList& addresses)
{
    // The desk phone the user has rung becomes the default ring device, unless the user has
    // chosen (or cleared) one already; the preferences offer to clear it.
    Settings settings(Settings::UserSettings);
    if (!settings.contains(DefaultRingDeviceKey))
        settings.setValue(DefaultRingDeviceKey, QStringLiteral("DESKPHONE"));
    placeCall(addresses, false, true);
}

void CommsSessionController::createChat(const QStringList& addresses)
{
    KIVO_LOG(LevelInfo) << "Chat requested with " << Tesk::printable(addresses.join(", "));
    XmppChatController* chats = xmppChats();
    // Every address must be callable: one bad address refuses the whole request.
    if (!chats || addresses.isEmpty()
        || !std::all_of(addresses.cbegin(), addresses.cend(), &Simulation::Service::isCallableAddress)) {
        KIVO_LOG(LevelWarning) << "Chat refused: no chat connection or an address that cannot be reached";
        return;
    }
    QStringList peers;
    for (const QString& address : addresses)
        peers.append(address.trimmed());
    // More than one peer opens a room with all of them. The first createRoom argument is true here
    // and false in createChat().
    if (peers.size() != 1) {
        chats->createRoom(true, peers);
        return;
    }
    // Asked again for a chat that goes on: its conversation comes to the front.
    const bool goesOn = chats->chatFor(peers.first()) != nullptr;
    XmppChat* chat = chats->openChat(peers.first());
    // Only an existing chat with a tracked session is brought forward.
    CommunicationSession* session = goesOn && chat ? m_ByKey.value(keyOf(chat->conversation(), nullptr)) : nullptr;
    if (session) {
        KIVO_LOG(LevelInfo) << "Chat with " << Tesk::printable(peers.first()) << " brought to the front";
        emit session->activated();
    }
}

void CommsSessionController::createChat()
{
    if (XmppChatController* chats = xmppChats())
        chats->createRoom(false);
}

void CommsSessionController::createChat(const QList<Contacts::IContact*>& people, bool adHoc)
{
    XmppChatController* chats = xmppChats();
    if (!chats)
        return;
    QStringList addresses;
    QStringList unreachable;
    // The Jid is preferred, then the address. People with neither are reported together by display
    // name, and the rest still form a room.
    for (const Contacts::IContact* contact : people) {
        const QString jid = contact->getProperty(Contacts::Properties::Jid).toString();
        const QString address = jid.isEmpty() ? contact->getAddress() : jid;
        if (address.isEmpty())
            unreachable.append(contact->getDisplayName());
        else
            addresses.append(address);
    }
    if (!unreachable.isEmpty())
        emit failedToAddContacts(unreachable);
    if (!addresses.isEmpty())
        chats->createRoom(adHoc, addresses);
}

void CommsSessionController::createMyRoomSession(const QString& call, const QString& chat, const QString& webcollab)
{
    KIVO_LOG(LevelInfo) << "My Room session requested: call " << Tesk::printable(call) << ", chat "
                        << Tesk::printable(chat) << ", sharing " << Tesk::printable(webcollab);
    XmppChatController* chats = xmppChats();
    // Asked for again and again (links a second start hands over, an add-in), a room would be
    // entered, and its conversation and window made, anew each time it failed: one being
    // entered, or whose entry failed a moment ago, is left as it is.
    const XmppChat* entering = chats ? chats->chatFor(chat.trimmed()) : nullptr;
    // Skipped when the room was refused less than 1000 ms ago, or when it is being joined and no
    // audio is asked for. With an audio address, a joining room still goes on to joinRoom and the
    // call.
    if (refusedLately(chat) || (entering && entering->getState() == ChatInterface::Joining && call.trimmed().isEmpty())) {
        KIVO_LOG(LevelInfo) << "My Room session not requested again: its room "
                            << (entering ? "is being entered" : "could not be entered a moment ago");
        return;
    }
    // The room is its chat: without one there is nothing to join.
    XmppChat* room = chats && !chat.trimmed().isEmpty() ? chats->joinRoom(chat.trimmed()) : nullptr;
    if (!room) {
        KIVO_LOG(LevelWarning) << "My Room session refused: its room cannot be entered";
        return;
    }
    // UniqueConnection keeps repeated requests for one room from connecting onRoomRefused more
    // than once.
    connect(room, &ChatInterface::authorizationFailed, this, &CommsSessionController::onRoomRefused,
            Qt::UniqueConnection);
    room->setMyRoomChat(true);
    // Only onChat makes "r:" sessions, so the session exists here only if onChat has already run
    // for the room. Without it, the room's audio is not placed.
    CommunicationSession* session = m_ByKey.value(QStringLiteral("r:") + chat.trimmed().toLower());
    if (session) {
        using Services::Xmpp::XmppJidValidator;
        const QString owner = XmppJidValidator::getRoomJidPart(chat, XmppJidValidator::MyRoom);
        // The room is the user's own when its owner part matches ownAddress, ignoring case.
        const bool own = owner.compare(ownAddress(), Qt::CaseInsensitive) == 0;
        session->setMyRoom(true, own);
        // The room's contact is its owner's, the user's own for the user's room: it carries
        // the room's dial-in details.
        if (!session->getContact())
            session->setContact(own ? (contacts() ? contacts()->getContact(0) : nullptr) : contactOf(owner));
        session->refreshState(false);
    }
    if (call.trimmed().isEmpty() || !session)
        return;
    // The room's audio joins the same conversation.
    m_NextCallTarget = session->key();
    placeCall({call.trimmed()}, false, false);
    m_NextCallTarget.clear();
}

void CommsSessionController::createWebCollabSession(const QStringList& addresses)
{
    KIVO_LOG(LevelInfo) << "Web collaboration requested with " << Tesk::printable(addresses.join(", "));
    if (addresses.isEmpty()
        || !std::all_of(addresses.cbegin(), addresses.cend(), &Simulation::Service::isCallableAddress)) {
        KIVO_LOG(LevelWarning) << "Web collaboration refused: an address cannot be reached";
        return;
    }
    Contacts::IContact* contact = nullptr;
    // A single address keys as a call or chat would. Several addresses key as "share:" plus the
    // lowercased list, so {"a","b"} and {"b","a"} make different sessions.
    const QString key = addresses.size() == 1 ? keyOf(addresses.first(), &contact)
                                              : QStringLiteral("share:") + addresses.join(',').toLower();
    CommunicationSession* session = m_ByKey.value(key);
    const bool created = !session;
    if (created) {
        session = makeSession(key);
        session->setContact(contact);
    }
    // The screen-sharing service starts the share through the conversation's handler; it
    // joins the conversation once the service reports it.
    if (ZynHandler* zyn = session->zynHandler())
        zyn->startShare();
    else
        session->setShare(true);
    if (created)
        add(session, false);
    // Unlike onCall and onChat, this emits sessionReady on every request, for a new or an existing
    // session.
    emit sessionReady(session);
}

void CommsSessionController::createGroupChat(const QString& roomJid)
{
    // Joins the room as given, without the refused-room check or the My Room marking that
    // createMyRoomSession applies.
    if (XmppChatController* chats = xmppChats())
        chats->joinRoom(roomJid);
}

void CommsSessionController::handleActivateSessionOfCall(const MediaEngine::Call& call)
{
    CommunicationSession* session = getSession(call);
    if (!session) {
        KIVO_LOG(LevelWarning) << "No call " << (call ? call->getCallId() : 0) << " to bring to the front";
        return;
    }
    KIVO_LOG(LevelInfo) << "Call " << call->getCallId() << " brought to the front";
    emit session->activated();
    emit handleBackgroundActivationChange();
}

void CommsSessionController::updateSession(CommunicationSession* session)
{
    // Only sessions still tracked are reported, so an update for a removed session is dropped.
    if (session && m_Sessions.contains(session))
        emit sessionUpdated(session);
}

void CommsSessionController::handleCustomAction(int actionId, const QString& originatorUri, const QString& destinationUri)
{
    // Both sessions are found by uri. If either is missing, nothing is done.
    CommunicationSession* from = sessionOfUri(originatorUri);
    CommunicationSession* to = sessionOfUri(destinationUri);
    QString reason;
    if (!from || !to) {
        KIVO_LOG(LevelWarning) << "No conversations " << Tesk::printable(originatorUri) << " and "
                               << Tesk::printable(destinationUri) << " to join";
        return;
    }
    if (actionId == Actions::Action::Conference) {
        // options is a bit set: bit 1 merges the two calls at the service, and bit 2 adds the
        // destination's party to the originator's conversation. 3 does both; 0 logs the reason.
        const int options = from->getConferencingOptions(to, true, reason);
        if (options & 1)
            Simulation::Service::shared().mergeCalls(from->getCall()->getCallId(), to->getCall()->getCallId());
        if ((options & 2) && to->party())
            from->addParticipants(to->party()->getAddress(), QString());
        if (options == 0)
            KIVO_LOG(LevelWarning) << "Conference refused: " << reason;
        return;
    }
    if (actionId == Actions::Action::Transfer) {
        if (!from->canTransferWith(to, true, reason)) {
            KIVO_LOG(LevelWarning) << "Transfer refused: " << reason;
            return;
        }
        // If the destination has an active call, the originator's call goes to that call.
        // Otherwise it is transferred to the destination's uri.
        if (to->callActive())
            Simulation::Service::shared().transferCallTo(from->getCall()->getCallId(), to->getCall()->getCallId());
        else
            from->transferCall(to->uri());
    }
}

void CommsSessionController::retrieveParkedCall(bool fromPhone)
{
    // Dials the service's park retrieval code as an ordinary call, or from the desk phone, which
    // may also set the default ring device.
    const QStringList code{QString::fromLatin1(Simulation::Service::ParkRetrievalCode)};
    if (fromPhone)
        createCallFromPhone(code);
    else
        createCall(code, false);
}

void CommsSessionController::pullCall()
{
    createCall({QString::fromLatin1(Simulation::Service::CallPullCode)}, false);
}

} // namespace Controllers
} // namespace Kivo
