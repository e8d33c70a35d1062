/*
 * Routes chat and room activity between the shared simulated service and one XmppChat per
 * conversation. The constructor subscribes once to the service's signals. Each handler finds its
 * chat in m_Chats by the trimmed, lower-cased address and drops events for conversations that have
 * no chat. Three events create a chat instead and announce it with chatOpened: invitations,
 * incoming messages and file offers. Requests from the interface go straight to the service, and
 * its later signals drive the chats' state. When a communications database is set, it receives a
 * summary and unread count per conversation, and seeds each new chat's unread count.
 */
#include <Kivo/Controllers/XmppChatController.h>

#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Controllers/XmppChat.h>
#include <Kivo/Databases/Comms.h>
#include <Kivo/Models/ChatModel.h>
#include <Kivo/Models/ChatRoomsFilter.h>
#include <Kivo/Models/ChatRoomsModel.h>
#include <Kivo/Simulation/Service.h>

#include "../kivo_log.h"
#include "room_affiliation.h"
#include <Tesk/Printable.h>

namespace Kivo {
namespace Controllers {

namespace {

using Tesk::Core::Logging::LevelInfo;
using Tesk::Core::Logging::LevelWarning;

// Fields of the multi-user chat room configuration form.
const char* const RoomName = "muc#roomconfig_roomname";
const char* const MembersOnly = "muc#roomconfig_membersonly";
// Unlike the others this key is not a roomconfig field. formOf and configOf use it for the number
// of history messages a room keeps.
const char* const MaxHistory = "muc#maxhistoryfetch";
const char* const PublicRoom = "muc#roomconfig_publicroom";
const char* const Persistent = "muc#roomconfig_persistentroom";
const char* const PasswordProtected = "muc#roomconfig_passwordprotectedroom";
const char* const Secret = "muc#roomconfig_roomsecret";

// Builds one typed field with key, value and label in a single expression, so formOf can list
// every field in one initializer.
QXmppDataForm::Field field(QXmppDataForm::Field::Type type, const char* key, const QVariant& value, const QString& label)
{
    QXmppDataForm::Field result(type);
    result.setKey(QLatin1String(key));
    result.setValue(value);
    result.setLabel(label);
    return result;
}

} // namespace

// The metatype registrations let these types travel through queued connections and QVariant.
// connectService runs last, because the handlers it installs use m_Rooms and m_RoomsFilter, which
// must exist by then.
XmppChatController::XmppChatController(Contacts::Contacts* contacts, QObject* parent)
    : ChatController(parent)
    , m_Contacts(contacts)
    , m_Rooms(new Models::ChatRoomsModel(QString(), this))
    , m_RoomsFilter(new Models::ChatRoomsFilter(m_Rooms, this, this))
{
    qRegisterMetaType<Kivo::Controllers::ChatError::ChatRoomJoinError>("Kivo::Controllers::ChatError::ChatRoomJoinError");
    qRegisterMetaType<QXmppDataForm>("QXmppDataForm");
    qRegisterMetaType<Kivo::Controllers::XmppChat*>("Kivo::Controllers::XmppChat*");
    qRegisterMetaType<Kivo::Controllers::ChatInterface*>("Kivo::Controllers::ChatInterface*");
    connectService();
}

XmppChatController::~XmppChatController() = default;

Contacts::Contacts* XmppChatController::contacts() const
{
    return m_Contacts;
}

// Empty while nobody is signed in. makeChat and the rooms model both take this as the user's own
// address.
QString XmppChatController::ownAddress() const
{
    const auto account = Simulation::Service::shared().signedInAccount();
    return account ? account->userName : QString();
}

void XmppChatController::connectService()
{
    Simulation::Service* source = &Simulation::Service::shared();
    using Simulation::Service;
    connect(source, &Service::chatMessageStored, this, &XmppChatController::onMessageStored);
    // Queued: the file-transfer controller takes the offer first, so that the conversation
    // opens with it.
    connect(source, &Service::fileTransferChanged, this, &XmppChatController::onFileOffered, Qt::QueuedConnection);
    // Typing, room and occupant events for a conversation without a chat are dropped, because
    // chatFor returns null for them.
    connect(source, &Service::typingChanged, this, [this](const QString& conversation, const QString& from, bool typing) {
        if (XmppChat* chat = chatFor(conversation))
            chat->setTypist(from, typing);
    });
    connect(source, &Service::roomJoined, this, &XmppChatController::onRoomJoined);
    // The rooms model is updated even when no chat is open, so the room list stays current.
    connect(source, &Service::roomConfigured, this, [this](const Simulation::RoomRecord& room) {
        m_Rooms->updateRoom(room);
        if (XmppChat* chat = chatFor(room.jid))
            chat->applyRoom(room);
    });
    connect(source, &Service::roomJoinFailed, this, [this](const QString& jid, Simulation::RoomJoinError error) {
        if (XmppChat* chat = chatFor(jid))
            chat->joinFailed(ChatError::ChatRoomJoinError(error));
    });
    connect(source, &Service::roomConfigReceived, this, [this](const QString& jid, const Simulation::RoomConfig& config) {
        // The chat passed along may be null; the form is emitted either way.
        emit xmppRoomConfigReceived(jid, formOf(config), chatFor(jid));
    });
    connect(source, &Service::roomConfigForbidden, this, &XmppChatController::roomConfigurationForbidden);
    connect(source, &Service::roomDestroyed, this, &XmppChatController::onRoomGone);
    connect(source, &Service::roomDestructionFailed, this, &XmppChatController::roomDestructionFailed);
    connect(source, &Service::roomMembersReceived, this, &XmppChatController::memberListReceived);
    // The request id is ignored. The own address is set before the rooms, so the model has the
    // current address when it takes them in. Clearing the fetching flag ends the wait that
    // fetchRooms started.
    connect(source, &Service::roomsReceived, this, [this](int, const QList<Simulation::RoomRecord>& rooms) {
        m_Rooms->setOwnAddress(ownAddress());
        m_Rooms->setRooms(rooms);
        m_RoomsFilter->setFetchingRooms(false);
    });
    connect(source, &Service::occupantJoined, this, [this](const QString& jid, const QString& who, Simulation::RoomRole role) {
        if (XmppChat* chat = chatFor(jid))
            chat->occupantJoined(who, affiliationOf(role));
    });
    connect(source, &Service::occupantLeft, this, [this](const QString& jid, const QString& who, const QString& by) {
        if (XmppChat* chat = chatFor(jid))
            chat->occupantLeft(who, by);
    });
    connect(source, &Service::roomRoleChanged, this, [this](const QString& jid, const QString& who, Simulation::RoomRole role) {
        if (XmppChat* chat = chatFor(jid))
            chat->affiliationChanged(who, affiliationOf(role));
    });
    connect(source, &Service::roomSubjectChanged, this, [this](const QString& jid, const QString& subject) {
        if (XmppChat* chat = chatFor(jid))
            chat->setSubjectText(subject);
    });
    // An invitation to a room that already has a chat is ignored. Otherwise an incoming group chat
    // is made and told who invited, the reason, and the room's name if the service knows the room.
    connect(source, &Service::roomInvitation, this, [this](const QString& jid, const QString& from, const QString& reason) {
        if (chatFor(jid))
            return;
        KIVO_LOG(LevelInfo) << Tesk::printable(from) << " invites the user to " << Tesk::printable(jid);
        XmppChat* chat = makeChat(jid, true, false);
        const auto room = Simulation::Service::shared().room(jid);
        chat->invited(from, reason, room ? room->name : QString());
        emit chatOpened(chat, true);
    });
    connect(source, &Service::roomRequestFailed, this, [this](const QString& jid, const QString& text) {
        KIVO_LOG(LevelWarning) << "Room " << Tesk::printable(jid) << ": " << Tesk::printable(text);
        // A room that cannot be entered at all ends the attempt.
        XmppChat* chat = chatFor(jid);
        // Only a chat still Joining is ended. A failure for a room the user is already in is only
        // logged.
        if (!chat || chat->getState() != ChatInterface::Joining)
            return;
        emit roomUnavailable(jid, chat->isMyRoomChat());
        chat->end(0);
    });
    connect(source, &Service::conversationsReceived, this,
            [this](int, const QList<Simulation::ConversationSummary>& conversations) {
                Databases::Comms* comms = commsDb();
                if (!comms)
                    return;
                // Each summary goes through Comms::record, which keeps the newer entry. The title
                // is set only when the service knows a room at that address, so a one-to-one
                // conversation keeps the entry's default title.
                for (const Simulation::ConversationSummary& summary : conversations) {
                    Databases::Comms::Conversation entry;
                    entry.conversation = summary.conversation;
                    entry.room = summary.room;
                    if (const auto room = Simulation::Service::shared().room(summary.conversation))
                        entry.title = room->name;
                    entry.lastSender = summary.last.from;
                    entry.lastText = summary.last.text;
                    entry.lastTime = summary.last.time;
                    entry.unread = summary.unread;
                    comms->record(entry);
                }
            });
    connect(source, &Service::conversationRead, this, [this](const QString& conversation) {
        if (Databases::Comms* comms = commsDb())
            comms->setUnread(conversation, 0);
    });
    connect(source, &Service::chatHistoryDeleted, this, [this](const QString& conversation) {
        if (Databases::Comms* comms = commsDb())
            comms->remove(conversation);
    });
}

// The base class stores the database first, so the conversation list requested below finds it
// through commsDb when it arrives. Passing null detaches the database without clearing it or
// requesting anything.
void XmppChatController::setCommsDb(Databases::Comms* database)
{
    ChatController::setCommsDb(database);
    if (!database)
        return;
    // The history of this account, not of whoever used the database before.
    database->clearConversations();
    Simulation::Service::shared().requestConversations(0);
}

XmppChat* XmppChatController::chatFor(const QString& conversation) const
{
    // Trimmed and lower-cased, so " Alice@Host " and "alice@host" find the same chat. Returns null
    // when there is none.
    return m_Chats.value(conversation.trimmed().toLower());
}

// Creates and registers a chat but does not announce it; callers emit chatOpened themselves after
// any further setup. The chat keeps the trimmed address in its original case, while the map key is
// also lower-cased. An entry under the same key is replaced in the map, which is why callers check
// chatFor first.
XmppChat* XmppChatController::makeChat(const QString& conversation, bool group, bool outgoing)
{
    auto* chat = new XmppChat(this, conversation.trimmed(), ownAddress(), group, outgoing);
    // Only a group chat can be the user's own room chat, and the service decides which rooms are.
    chat->setMyRoomChat(group && Simulation::Service::shared().isMyRoomChat(conversation));
    m_Chats.insert(conversation.trimmed().toLower(), chat);
    if (Databases::Comms* comms = commsDb())
        chat->getChatModel()->setUnreadCount(comms->conversation(conversation).unread);
    return chat;
}

void XmppChatController::forget(XmppChat* chat)
{
    // The map entry is removed only if it still points at this chat. Forgetting an old chat
    // therefore leaves a newer one under the same address registered. Deletion is deferred, so the
    // chat can finish the call or signal that led here.
    const QString key = chat->conversation().toLower();
    if (m_Chats.value(key) == chat)
        m_Chats.remove(key);
    chat->deleteLater();
}

// Opens an outgoing one-to-one chat. An existing chat for the peer is returned as it is, without a
// second chatOpened. Returns null, with a warning, when there is no session or the service cannot
// call the address.
XmppChat* XmppChatController::openChat(const QString& peer)
{
    if (!Simulation::Service::isCallableAddress(peer) || !Simulation::Service::shared().isSignedIn()) {
        KIVO_LOG(LevelWarning) << "Chat refused: no session or an address that cannot be reached";
        return nullptr;
    }
    if (XmppChat* chat = chatFor(peer))
        return chat;
    XmppChat* chat = makeChat(peer, false, true);
    emit chatOpened(chat, false);
    return chat;
}

// Same as openChat but the chat counts as incoming, and a refusal is not logged. chatOpened
// carries true, as for every chat the user did not start.
XmppChat* XmppChatController::openIncomingChat(const QString& peer)
{
    if (!Simulation::Service::isCallableAddress(peer) || !Simulation::Service::shared().isSignedIn())
        return nullptr;
    if (XmppChat* chat = chatFor(peer))
        return chat;
    XmppChat* chat = makeChat(peer, false, false);
    emit chatOpened(chat, true);
    return chat;
}

XmppChat* XmppChatController::createRoom(bool adHoc, const QStringList& invitees)
{
    // The service picks the room's address, and an empty one means creation failed, so no chat is
    // made. An ad hoc room starts in Joining, a named room in Creating.
    const QString jid = Simulation::Service::shared().createRoom(adHoc, invitees);
    if (jid.isEmpty())
        return nullptr;
    XmppChat* chat = makeChat(jid, true, true);
    chat->setState(adHoc ? ChatInterface::Joining : ChatInterface::Creating);
    emit chatOpened(chat, false);
    return chat;
}

XmppChat* XmppChatController::joinRoom(const QString& roomJid, const QString& password)
{
    // An existing chat is returned without joining again. The chat is made only after the service
    // accepts the join; the room's details arrive later through roomJoined.
    if (XmppChat* chat = chatFor(roomJid))
        return chat;
    if (!Simulation::Service::shared().joinRoom(roomJid, password))
        return nullptr;
    XmppChat* chat = makeChat(roomJid, true, true);
    emit chatOpened(chat, false);
    return chat;
}

void XmppChatController::inviteToRoom(const QString& roomJid, const QStringList& invitees)
{
    Simulation::Service::shared().inviteToRoom(roomJid, invitees);
}

void XmppChatController::onMessageStored(const Simulation::ChatMessageRecord& message)
{
    // Somebody writes the user: a new conversation. Room traffic is for rooms the user is in,
    // which have their chat already. Made before this message is recorded, the chat starts from
    // the messages still unread before it, and counts this one as it adds it.
    XmppChat* chat = chatFor(message.conversation);
    // Example: a first incoming message from a peer with no chat and no room opens a chat. An
    // outgoing message, or room traffic without a chat, only updates the database.
    const bool opens = !chat && !message.outgoing && !Simulation::Service::shared().room(message.conversation);
    if (opens)
        chat = makeChat(message.conversation, false, false);
    if (Databases::Comms* comms = commsDb()) {
        Databases::Comms::Conversation entry;
        entry.conversation = message.conversation;
        const auto room = Simulation::Service::shared().room(message.conversation);
        entry.room = room.has_value();
        entry.title = room ? room->name : QString();
        entry.lastSender = message.from;
        entry.lastText = message.text;
        entry.lastTime = message.time;
        // Incoming messages add one to the stored count, e.g. 2 stored becomes 3; outgoing ones
        // leave it unchanged.
        entry.unread = comms->conversation(message.conversation).unread + (message.outgoing ? 0 : 1);
        comms->record(entry);
    }
    if (!chat)
        return;
    chat->addMessage(message);
    // chatOpened comes last, so its receivers see the chat with this message already in it.
    if (opens)
        emit chatOpened(chat, true);
}

void XmppChatController::onFileOffered(const Simulation::FileTransferRecord& transfer)
{
    // Somebody offers the user a file outside any conversation: a new one, as a message opens.
    if (!transfer.incoming || transfer.state != Simulation::FileTransferState::Offered || chatFor(transfer.peer)
        || Simulation::Service::shared().room(transfer.peer) || !Simulation::Service::shared().isSignedIn())
        return;
    emit chatOpened(makeChat(transfer.peer, false, false), true);
}

void XmppChatController::onRoomJoined(const Simulation::RoomRecord& room)
{
    // The own address is refreshed before the room is merged into the model. A chat, if one
    // exists, takes the room's details and then loads the room's full message history.
    m_Rooms->setOwnAddress(ownAddress());
    m_Rooms->updateRoom(room);
    XmppChat* chat = chatFor(room.jid);
    if (!chat)
        return;
    chat->applyRoom(room);
    // The history the room keeps is what the user sees on entering.
    chat->getChatModel()->getMessagesFrom(Models::ChatModel::All);
}

void XmppChatController::onRoomGone(const QString& roomJid)
{
    // Removes the room from the list and ends its chat, if one is open, with reason 1.
    m_Rooms->removeRoom(roomJid);
    if (XmppChat* chat = chatFor(roomJid))
        chat->end(1);
}

// Builds the editable configuration form from the service's RoomConfig. Three fields are derived
// rather than stored: the room is listed exactly when it is not members-only, it is always
// persistent, and it is password protected when the password is non-empty. The history count
// travels as text, e.g. maxHistory 20 becomes "20".
QXmppDataForm XmppChatController::formOf(const Simulation::RoomConfig& config)
{
    using Field = QXmppDataForm::Field;
    QXmppDataForm form(QXmppDataForm::Form);
    form.setTitle(QStringLiteral("Room configuration"));
    form.setFields({field(Field::HiddenField, "FORM_TYPE", QStringLiteral("http://jabber.org/protocol/muc#roomconfig"), QString()),
                    field(Field::TextSingleField, RoomName, config.name, QStringLiteral("Room name")),
                    field(Field::BooleanField, MembersOnly, config.membersOnly, QStringLiteral("Members only")),
                    field(Field::TextSingleField, MaxHistory, QString::number(config.maxHistory),
                          QStringLiteral("Messages of history")),
                    field(Field::BooleanField, PublicRoom, !config.membersOnly, QStringLiteral("Listed")),
                    field(Field::BooleanField, Persistent, true, QStringLiteral("Persistent")),
                    field(Field::BooleanField, PasswordProtected, !config.password.isEmpty(),
                          QStringLiteral("Password protected")),
                    field(Field::TextPrivateField, Secret, config.password, QStringLiteral("Password"))});
    return form;
}

// Reads an edited form back into a RoomConfig. Fields are matched by key, so their order does not
// matter. Unknown keys, including FORM_TYPE, the listed field and the persistent field, are
// ignored. Fields missing from the form leave the RoomConfig defaults.
Simulation::RoomConfig XmppChatController::configOf(const QXmppDataForm& form)
{
    Simulation::RoomConfig config;
    bool protectedRoom = false;
    for (const QXmppDataForm::Field& entry : form.fields()) {
        const QString key = entry.key();
        if (key == QLatin1String(RoomName))
            config.name = entry.value().toString().trimmed();
        else if (key == QLatin1String(MembersOnly))
            config.membersOnly = entry.value().toBool();
        else if (key == QLatin1String(MaxHistory))
            config.maxHistory = qMax(0, entry.value().toInt());
        else if (key == QLatin1String(PasswordProtected))
            protectedRoom = entry.value().toBool();
        else if (key == QLatin1String(Secret))
            config.password = entry.value().toString();
    }
    // A room that is not password protected has no password, whatever the secret field says.
    if (!protectedRoom)
        config.password.clear();
    return config;
}

void XmppChatController::fetchRooms()
{
    // The filter shows fetching only if the service accepted the request; the roomsReceived
    // handler clears the flag when the list arrives.
    m_RoomsFilter->setFetchingRooms(Simulation::Service::shared().requestRooms(0));
}

void XmppChatController::passwordEntered(const QString& roomJid, const QString& password)
{
    // A password only retries the join of a room whose chat already exists; no chat is created
    // here.
    XmppChat* chat = chatFor(roomJid);
    if (!chat) {
        KIVO_LOG(LevelWarning) << "Password for " << Tesk::printable(roomJid) << " without a chat entering it";
        return;
    }
    Simulation::Service::shared().joinRoom(roomJid, password);
}

void XmppChatController::passwordEnterCanceled(const QString& roomJid)
{
    if (XmppChat* chat = chatFor(roomJid)) {
        // Cancelling ends only a chat still Joining, with PasswordRequired as the reason. In any
        // other state nothing happens.
        if (chat->getState() == ChatInterface::Joining)
            chat->end(int(ChatError::PasswordRequired));
    }
}

void XmppChatController::requestRoomConfiguration(const QString& roomJid)
{
    Simulation::Service::shared().requestRoomConfig(roomJid);
}

void XmppChatController::roomConfigured(const QString& roomJid, const QXmppDataForm& form)
{
    // The form passes through configOf, so the password is dropped unless the form marks the room
    // as password protected.
    Simulation::Service::shared().configureRoom(roomJid, configOf(form));
}

void XmppChatController::destroyRoom(const QString& roomJid)
{
    Simulation::Service::shared().destroyRoom(roomJid);
}

void XmppChatController::requestRoomMembers(const QString& roomJid)
{
    Simulation::Service::shared().requestRoomMembers(roomJid);
}

void XmppChatController::removeParticipantsFromChat(const QString& roomJid, const QStringList& members)
{
    Simulation::Service::shared().removeRoomMembers(roomJid, members);
}

void XmppChatController::kickParticipant(const QString& roomJid, const QString& userId)
{
    Simulation::Service::shared().kickFromRoom(roomJid, userId);
}

void XmppChatController::promoteParticipant(const QString& roomJid, const QString& address)
{
    // Promotion sets the Admin role and demotion the Member role. The service reports the change
    // back through roomRoleChanged, which updates the chat.
    Simulation::Service::shared().setRoomRole(roomJid, address, Simulation::RoomRole::Admin);
}

void XmppChatController::demoteParticipant(const QString& roomJid, const QString& address)
{
    Simulation::Service::shared().setRoomRole(roomJid, address, Simulation::RoomRole::Member);
}

} // namespace Controllers
} // namespace Kivo
