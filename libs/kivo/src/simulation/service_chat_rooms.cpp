// Group-chat rooms of the simulated service: who may enter, who owns them, who is inside.
#include <Kivo/Services/Xmpp/XmppJidValidator.h>
#include <Kivo/Simulation/Service.h>

#include "room_occupants.h"
#include "../kivo_log.h"
#include <Tesk/Printable.h>

namespace Kivo {
namespace Simulation {

namespace {

using Tesk::Core::Logging::LevelInfo;
using Tesk::Core::Logging::LevelWarning;


RoomRole roleOf(const RoomRecord& room, const QString& who)
{
    // Roles are keyed by lowercased address. Anyone without an entry counts as RoomRole::None.
    return room.roles.value(who.toLower(), RoomRole::None);
}

bool isOccupant(const RoomRecord& room, const QString& who)
{
    // Occupants keep their original spelling and are matched without regard to case.
    return room.occupants.contains(who, Qt::CaseInsensitive);
}

RoomConfig configOf(const RoomRecord& room)
{
    return RoomConfig{room.name, room.password, room.membersOnly, room.maxHistory};
}

} // namespace

RoomRecord* Service::findRoom(const QString& jid)
{
    // Null when nobody is signed in or no room has this address after trimming and lowercasing.
    // The result points into the room map of the signed-in account's book.
    if (!m_SignedIn)
        return nullptr;
    auto found = conversationBook().rooms.find(jid.trimmed().toLower());
    return found == conversationBook().rooms.end() ? nullptr : &*found;
}

RoomRecord* Service::openMyRoomChat(const QString& jid)
{
    // Everybody may enter a My Room's chat; its owner holds the room.
    using Services::Xmpp::XmppJidValidator;
    // The owner is the account's user name when the room address names a known account, and the
    // extracted part itself otherwise. The same choice picks the display name used in the room
    // name.
    const QString owner = XmppJidValidator::getRoomJidPart(jid, XmppJidValidator::MyRoom);
    const int index = accountIndex(owner);
    RoomRecord room;
    room.jid = jid.trimmed();
    room.owner = index >= 0 ? m_Accounts.at(index).userName : owner;
    room.name = QStringLiteral("%1's Room").arg(index >= 0 ? m_Accounts.at(index).displayName : owner);
    room.roles.insert(room.owner.toLower(), RoomRole::Owner);
    // Inserting under the lowercased address replaces any room already stored there. The returned
    // pointer refers to the stored copy.
    return &*conversationBook().rooms.insert(room.jid.toLower(), room);
}

std::optional<RoomRecord> Service::room(const QString& jid) const
{
    // The signed-in account's book is read directly from m_ConversationBooks so the method can
    // stay const. It yields nullopt when nobody is signed in, there is no book yet, or no room
    // matches.
    if (!m_SignedIn)
        return std::nullopt;
    const auto books = m_ConversationBooks.constFind(*m_SignedIn);
    if (books == m_ConversationBooks.constEnd())
        return std::nullopt;
    const auto found = books->rooms.constFind(jid.trimmed().toLower());
    if (found == books->rooms.constEnd())
        return std::nullopt;
    return *found;
}

bool Service::requestRooms(int requestId)
{
    if (!linkUsable("room list", ChatLink))
        return false;
    post(
        [this, requestId] {
            const QString own = ownAddress();
            QList<RoomRecord> rooms;
            for (const RoomRecord& room : qAsConst(conversationBook().rooms)) {
                // Members-only rooms are listed to their members only; ad-hoc rooms to nobody.
                if (room.adHoc || (room.membersOnly && roleOf(room, own) < RoomRole::Member))
                    continue;
                rooms.append(room);
            }
            emit roomsReceived(requestId, rooms);
        },
        true);
    return true;
}

QString Service::createRoom(bool adHoc, const QStringList& invitees)
{
    if (!linkUsable("room creation", ChatLink))
        return QString();
    ConversationBook& book = conversationBook();
    // The domain is everything after the '@' of the own address, with "localhost" used when that
    // is empty.
    const QString domain = ownAddress().section('@', 1);
    QString jid;
    do {
        jid = QStringLiteral("%1-%2@conference.%3")
                  .arg(adHoc ? QStringLiteral("group") : QStringLiteral("room"))
                  .arg(book.nextRoom++)
                  .arg(domain.isEmpty() ? QStringLiteral("localhost") : domain);
    } while (book.rooms.contains(jid.toLower()));
    RoomRecord room;
    room.jid = jid;
    // Ad-hoc rooms stay unnamed; others are named after the local part, e.g. "room-4".
    room.name = adHoc ? QString() : jid.section('@', 0, 0);
    room.owner = ownAddress();
    room.adHoc = adHoc;
    // A lasting room starts locked, and only configureRoom clears the lock.
    room.locked = !adHoc;
    room.roles.insert(room.owner.toLower(), RoomRole::Owner);
    KIVO_LOG(LevelInfo) << "Simulated service: creating room " << Tesk::printable(jid);
    post(
        [this, room, invitees] {
            RoomRecord made = room;
            // The room enters the map only when this task runs; the address was already returned.
            // Its creator is then its only occupant.
            made.occupants = QStringList{ownAddress()};
            conversationBook().rooms.insert(made.jid.toLower(), made);
            emit roomJoined(made);
            if (!made.adHoc)
                emit roomConfigReceived(made.jid, configOf(made));
            // inviteToRoom checks the link and every address again and posts one more task, so
            // invitees appear one latency after roomJoined.
            if (!invitees.isEmpty())
                inviteToRoom(made.jid, invitees);
        },
        true);
    return jid;
}

bool Service::joinRoom(const QString& jid, const QString& password)
{
    if (!linkUsable("room join", ChatLink))
        return false;
    post(
        [this, jid, password] {
            RoomRecord* room = findRoom(jid);
            // A My Room chat that is not in the book yet is created on first entry.
            if (!room && isMyRoomChat(jid))
                room = openMyRoomChat(jid);
            if (!room) {
                emit roomRequestFailed(jid, QStringLiteral("There is no such room"));
                return;
            }
            const QString own = ownAddress();
            const RoomRole role = roleOf(*room, own);
            RoomJoinError error = RoomJoinError::None;
            // Checks run in this order: a ban first, then membership, then the password. The owner
            // is never asked for a password. Example: in a members-only room with a password, a
            // member who gives no password gets PasswordRequired, and a non-member gets
            // MembersOnly whatever password is given.
            if (role == RoomRole::Outcast)
                error = RoomJoinError::Banned;
            else if (room->membersOnly && role < RoomRole::Member)
                error = RoomJoinError::MembersOnly;
            else if (!room->password.isEmpty() && role != RoomRole::Owner && password.isEmpty())
                error = RoomJoinError::PasswordRequired;
            else if (!room->password.isEmpty() && role != RoomRole::Owner && password != room->password)
                error = RoomJoinError::WrongPassword;
            if (error != RoomJoinError::None) {
                KIVO_LOG(LevelInfo) << "Simulated service: entry to " << Tesk::printable(jid) << " refused ("
                                    << int(error) << ")";
                emit roomJoinFailed(room->jid, error);
                return;
            }
            // Joining again adds no second occupant entry, but roomJoined is emitted again.
            if (!isOccupant(*room, own))
                room->occupants.append(own);
            emit roomJoined(*room);
        },
        true);
    return true;
}

bool Service::leaveRoom(const QString& jid)
{
    if (!sessionOpen("room leave"))
        return false;
    post(
        [this, jid] {
            RoomRecord* room = findRoom(jid);
            // Leaving an unknown room is silently ignored.
            if (!room)
                return;
            removeOccupant(*room, ownAddress());
            // The address is copied before the room may be removed, because `room` points into the
            // map that remove changes.
            const QString left = room->jid;
            // An ad-hoc room goes with its last occupant.
            if (room->adHoc && room->occupants.isEmpty())
                conversationBook().rooms.remove(left.toLower());
            // Shares end on every leave, whether or not the room itself was removed.
            endRoomShares(left);
        },
        true);
    return true;
}

bool Service::requestRoomConfig(const QString& jid)
{
    if (!linkUsable("room configuration", ChatLink))
        return false;
    post(
        [this, jid] {
            const RoomRecord* room = findRoom(jid);
            // Ad-hoc rooms have no configuration, and only the owner may read it. An unknown room
            // gets the same refusal.
            if (!room || room->adHoc || roleOf(*room, ownAddress()) != RoomRole::Owner) {
                emit roomConfigForbidden(jid);
                return;
            }
            emit roomConfigReceived(room->jid, configOf(*room));
        },
        true);
    return true;
}

bool Service::configureRoom(const QString& jid, const RoomConfig& config)
{
    if (!linkUsable("room configuration", ChatLink))
        return false;
    post(
        [this, jid, config] {
            RoomRecord* room = findRoom(jid);
            if (!room || room->adHoc || roleOf(*room, ownAddress()) != RoomRole::Owner) {
                emit roomConfigForbidden(jid);
                return;
            }
            // A blank name keeps the current one. The password and members-only flag are taken
            // exactly as given, so an empty password removes it. A negative history size becomes
            // 0.
            if (!config.name.trimmed().isEmpty())
                room->name = config.name.trimmed();
            room->password = config.password;
            room->membersOnly = config.membersOnly;
            room->maxHistory = qMax(0, config.maxHistory);
            // Any successful configuration unlocks the room.
            room->locked = false;
            emit roomConfigured(*room);
        },
        true);
    return true;
}

bool Service::destroyRoom(const QString& jid)
{
    if (!linkUsable("room destruction", ChatLink))
        return false;
    post(
        [this, jid] {
            const RoomRecord* room = findRoom(jid);
            if (!room || roleOf(*room, ownAddress()) != RoomRole::Owner) {
                emit roomDestructionFailed(jid);
                return;
            }
            // The key and the address are copied before the room is removed, since the pointer is
            // not used after that.
            const QString key = room->jid.toLower();
            const QString destroyed = room->jid;
            ConversationBook& book = conversationBook();
            book.rooms.remove(key);
            // The room's messages and unread count live under the same lowercased key and go with
            // it.
            book.messages.remove(key);
            book.unread.remove(key);
            emit roomDestroyed(destroyed);
            endRoomShares(destroyed);
        },
        true);
    return true;
}

bool Service::kickFromRoom(const QString& jid, const QString& who)
{
    if (!linkUsable("room kick", ChatLink))
        return false;
    post(
        [this, jid, who] {
            RoomRecord* room = findRoom(jid);
            const QString own = ownAddress();
            // The target must be inside the room. The caller must be at least Admin and rank
            // strictly above the target. Example: an Admin may dismiss a Member but not another
            // Admin or the Owner.
            if (!room || !isOccupant(*room, who) || roleOf(*room, own) < RoomRole::Admin
                || roleOf(*room, own) <= roleOf(*room, who)) {
                emit roomRequestFailed(jid, QStringLiteral("You may not dismiss %1 from this room").arg(who));
                return;
            }
            removeOccupant(*room, who);
            // Only the occupant list changes; the dismissed address keeps its role entry.
            emit occupantLeft(room->jid, who, own);
        },
        true);
    return true;
}

bool Service::setRoomRole(const QString& jid, const QString& who, RoomRole role)
{
    if (!linkUsable("room role", ChatLink))
        return false;
    post(
        [this, jid, who, role] {
            RoomRecord* room = findRoom(jid);
            // Only the owner changes roles. The owner role can be neither granted nor taken away,
            // and any other role, including Outcast, may be set.
            if (!room || roleOf(*room, ownAddress()) != RoomRole::Owner || role == RoomRole::Owner
                || roleOf(*room, who) == RoomRole::Owner) {
                emit roomRequestFailed(jid, QStringLiteral("Only the owner can change roles in this room"));
                return;
            }
            // Setting a role does not remove an occupant, even for Outcast.
            room->roles.insert(who.toLower(), role);
            emit roomRoleChanged(room->jid, who, role);
        },
        true);
    return true;
}

bool Service::setRoomSubject(const QString& jid, const QString& subject)
{
    if (!linkUsable("room subject", ChatLink))
        return false;
    post(
        [this, jid, subject] {
            RoomRecord* room = findRoom(jid);
            // Any occupant may change the subject, whatever their role.
            if (!room || !isOccupant(*room, ownAddress())) {
                emit roomRequestFailed(jid, QStringLiteral("You are not in this room"));
                return;
            }
            room->subject = subject;
            emit roomSubjectChanged(room->jid, subject);
        },
        true);
    return true;
}

bool Service::requestRoomMembers(const QString& jid)
{
    if (!linkUsable("room members", ChatLink))
        return false;
    post(
        [this, jid] {
            const RoomRecord* room = findRoom(jid);
            // Only Admins and the owner are answered.
            if (!room || roleOf(*room, ownAddress()) < RoomRole::Admin) {
                emit roomRequestFailed(jid, QStringLiteral("Only the owner and moderators see the members"));
                return;
            }
            QStringList members;
            for (auto it = room->roles.constBegin(); it != room->roles.constEnd(); ++it) {
                // The list holds lowercased role keys of Members and Admins, sorted. The owner and
                // outcasts are not in it.
                if (it.value() == RoomRole::Member || it.value() == RoomRole::Admin)
                    members.append(it.key());
            }
            members.sort();
            emit roomMembersReceived(room->jid, members);
        },
        true);
    return true;
}

bool Service::removeRoomMembers(const QString& jid, const QStringList& members)
{
    if (!linkUsable("room members", ChatLink))
        return false;
    post(
        [this, jid, members] {
            RoomRecord* room = findRoom(jid);
            if (!room || roleOf(*room, ownAddress()) != RoomRole::Owner) {
                emit roomRequestFailed(jid, QStringLiteral("Only the owner can remove members"));
                return;
            }
            // Owner entries are never removed. Other listed entries lose their role entirely,
            // including outcasts, while the occupant list is left as it is.
            for (const QString& member : members) {
                if (roleOf(*room, member) != RoomRole::Owner)
                    room->roles.remove(member.toLower());
            }
            QStringList remaining;
            for (auto it = room->roles.constBegin(); it != room->roles.constEnd(); ++it) {
                if (it.value() == RoomRole::Member || it.value() == RoomRole::Admin)
                    remaining.append(it.key());
            }
            remaining.sort();
            // The reply lists those still holding Member or Admin, in the same form as
            // requestRoomMembers.
            emit roomMembersReceived(room->jid, remaining);
        },
        true);
    return true;
}

bool Service::inviteToRoom(const QString& jid, const QStringList& invitees)
{
    if (!linkUsable("room invitation", ChatLink))
        return false;
    // One unreachable address refuses the whole list before anything is posted.
    for (const QString& invitee : invitees) {
        if (!isCallableAddress(invitee)) {
            KIVO_LOG(LevelWarning) << "Simulated service: an invitation to an address that cannot be reached refused";
            return false;
        }
    }
    // Each invitee accepts after the latency, as a person at a client would.
    post(
        [this, jid, invitees] {
            RoomRecord* room = findRoom(jid);
            // A room that has vanished by the time the task runs makes the invitation do nothing.
            if (!room)
                return;
            for (const QString& invitee : invitees) {
                const QString who = invitee.trimmed();
                // Current occupants and outcasts are skipped without any signal.
                if (isOccupant(*room, who) || roleOf(*room, who) == RoomRole::Outcast)
                    continue;
                // In a members-only room an accepted invitation makes the invitee a Member, so the
                // invitation itself grants membership.
                if (room->membersOnly && roleOf(*room, who) < RoomRole::Member)
                    room->roles.insert(who.toLower(), RoomRole::Member);
                room->occupants.append(who);
                emit occupantJoined(room->jid, who, roleOf(*room, who));
            }
        },
        true);
    return true;
}

} // namespace Simulation
} // namespace Kivo
