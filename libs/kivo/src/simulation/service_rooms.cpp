// The accounts' My Rooms on the simulated service: their details, the vCards that publish
// them and the guest links that let people without an account in.
#include <Kivo/Contacts/Properties.h>
#include <Kivo/Services/Xmpp/XmppJidValidator.h>
#include <Kivo/Simulation/Service.h>

#include "../kivo_log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <Tesk/Printable.h>

namespace Kivo {
namespace Simulation {

namespace {

using Tesk::Core::Logging::LevelInfo;
using Tesk::Core::Logging::LevelWarning;
namespace Properties = Contacts::Properties;

// Reads one room; anything but text in a text field, or a flag that is not one, is refused whole.
bool readRoom(const QJsonObject& object, MyRoom& room, QString& problem)
{
    // Maps each JSON key to a MyRoom member, so one loop reads all the text fields. The first
    // field of the wrong type stops reading and leaves `room` partly filled; the caller then drops
    // it.
    const struct
    {
        const char* key;
        QString MyRoom::*field;
    } fields[] = {{"chat", &MyRoom::chat},
                  {"dialIn", &MyRoom::dialIn},
                  {"qvdDialIn", &MyRoom::qvdDialIn},
                  {"conferenceId", &MyRoom::conferenceId},
                  {"securityPin", &MyRoom::securityPin},
                  {"moderatorPin", &MyRoom::moderatorPin},
                  {"webCollab", &MyRoom::webCollab}};
    for (const auto& field : fields) {
        const QJsonValue text = object.value(QLatin1String(field.key));
        // A missing field keeps whatever `room` already holds.
        if (text.isUndefined())
            continue;
        if (!text.isString()) {
            problem = QStringLiteral("room field %1 is not text").arg(QLatin1String(field.key));
            return false;
        }
        room.*field.field = text.toString().trimmed();
    }
    const QJsonValue guests = object.value(QStringLiteral("guests"));
    if (!guests.isUndefined() && !guests.isBool()) {
        problem = QStringLiteral("room field guests is not true or false");
        return false;
    }
    // A missing guests flag reads as false, so guests stay off unless the data says true.
    room.guests = guests.toBool();
    return true;
}

QString defaultChat(const QString& owner)
{
    return owner.section('@', 0, 0) + QStringLiteral("@myroom.") + owner.section('@', 1);
}

} // namespace

// Replaces all rooms and clears every guest-link generation. An account without myRoom is skipped
// silently, and a malformed one is logged and skipped. JSON that does not parse, or that has no
// accounts array, leaves no rooms at all.
void Service::loadMyRooms(const QByteArray& json)
{
    m_MyRooms.clear();
    m_GuestLinkGenerations.clear();
    const QJsonArray accounts = QJsonDocument::fromJson(json).object().value(QStringLiteral("accounts")).toArray();
    for (const QJsonValue& entry : accounts) {
        const QJsonObject account = entry.toObject();
        const QJsonValue value = account.value(QStringLiteral("myRoom"));
        if (value.isUndefined())
            continue;
        MyRoom room;
        room.owner = account.value(QStringLiteral("user")).toString().trimmed();
        QString problem;
        // Setting problem first makes the || below skip readRoom for a non-object.
        if (!value.isObject())
            problem = QStringLiteral("it is not an object");
        if (!problem.isEmpty() || !readRoom(value.toObject(), room, problem)) {
            KIVO_LOG(LevelWarning) << "Simulated service: My Room of " << Tesk::printable(room.owner) << " ignored: " << Tesk::printable(problem);
            continue;
        }
        // The room address is derived only when the data gives none.
        if (room.chat.isEmpty())
            room.chat = defaultChat(room.owner);
        // Keyed by the lower-cased owner so myRoom finds it in any case. A second entry for the
        // same owner replaces the first.
        m_MyRooms.insert(room.owner.toLower(), room);
    }
}

// Trims and lower-cases the owner to match the keys loadMyRooms stores, and returns a copy.
std::optional<MyRoom> Service::myRoom(const QString& owner) const
{
    const auto found = m_MyRooms.constFind(owner.trimmed().toLower());
    if (found == m_MyRooms.constEnd())
        return std::nullopt;
    return *found;
}

bool Service::isMyRoomChat(const QString& chat) const
{
    // Only an address of the room form counts: a room's data may give it an ordinary chat room.
    using Services::Xmpp::XmppJidValidator;
    const QString owner = XmppJidValidator::getRoomJidPart(chat, XmppJidValidator::MyRoom);
    const std::optional<MyRoom> room = owner.isEmpty() ? std::nullopt : myRoom(owner);
    // An address of the room form still counts only if it equals, ignoring case, the chat of that
    // owner's room.
    return room && room->chat.compare(chat.trimmed(), Qt::CaseInsensitive) == 0;
}

// Any viewer gets only the room's chat address. The owner's view adds each dial-in, conference,
// PIN and web-collaboration detail that is not empty. An unknown owner gives an empty map.
PropertyMap Service::myRoomProperties(const QString& owner, bool ownerView) const
{
    PropertyMap properties;
    const std::optional<MyRoom> room = myRoom(owner);
    if (!room)
        return properties;
    properties.insert(Properties::MyRoomChat, room->chat);
    if (!ownerView)
        return properties;
    const struct
    {
        Properties::Key key;
        // References into the local `room`, which lives until the function returns.
        const QString& value;
    } details[] = {{Properties::MyRoomQvdDialIn, room->qvdDialIn},
                   {Properties::MyRoomDialIn, room->dialIn},
                   {Properties::MyRoomConferenceId, room->conferenceId},
                   {Properties::MyRoomSecurityPin, room->securityPin},
                   {Properties::MyRoomModeratorPin, room->moderatorPin},
                   {Properties::MyRoomWebCollab, room->webCollab}};
    for (const auto& detail : details) {
        if (!detail.value.isEmpty())
            properties.insert(detail.key, detail.value);
    }
    return properties;
}

// Answers in a posted step. An address that is no account still gets vCardReady, with an empty
// name and room, and the room is also empty for an account without a My Room.
bool Service::requestVCard(const QString& jid)
{
    if (!sessionOpen("vCard request"))
        return false;
    const QString wanted = jid.trimmed();
    post(
        [this, wanted] {
            const int index = accountIndex(wanted);
            if (index < 0) {
                KIVO_LOG(LevelInfo) << "Simulated service: no vCard of " << wanted;
                emit vCardReady(wanted, QString(), QString());
                return;
            }
            const std::optional<MyRoom> room = myRoom(wanted);
            emit vCardReady(wanted, m_Accounts.at(index).displayName, room ? room->chat : QString());
        },
        true);
    return true;
}

bool Service::requestGuestLink(bool reset)
{
    if (!sessionOpen("guest link request"))
        return false;
    post(
        [this, reset] {
            const Account& account = m_Accounts.at(*m_SignedIn);
            const std::optional<MyRoom> room = myRoom(account.userName);
            // With no room, or guests turned off, guestLinkReady still fires, with an empty link.
            if (!room || !room->guests) {
                emit guestLinkReady(room ? room->chat : QString(), QString());
                return;
            }
            int& generation = m_GuestLinkGenerations[ownKey()];
            // The generation starts at 0, so the first request makes it 1. Later requests reuse it
            // unless reset is set, which raises it so earlier links carry an older number. For
            // example, requests with reset false, false, true end in -1, -1 and -2.
            if (reset || generation == 0)
                ++generation;
            // The account's own domain wins; otherwise the part of the user name after @ is used.
            const QString domain = account.domain.isEmpty() ? account.userName.section('@', 1) : account.domain;
            emit guestLinkReady(room->chat, QStringLiteral("https://%1/guest/%2-%3")
                                                .arg(domain, room->conferenceId)
                                                .arg(generation));
        },
        true);
    return true;
}

} // namespace Simulation
} // namespace Kivo
