// What the people the user chats with do of their own accord: typing, room traffic, files.
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>

#include "arrival_time.h"
#include "room_occupants.h"

namespace Kivo {
namespace Simulation {

bool Control::injectTyping(const QString& from, bool typing, const QString& room)
{
    if (!m_Service.isSignedIn())
        return refuse("typing", "nobody is signed in");
    if (from.trimmed().isEmpty())
        return refuse("typing", "the typist is empty");
    Service* service = &m_Service;
    // The room names the conversation when given, otherwise the typist does: from "ann" with room
    // "" gives "ann", and with room " lobby " gives "lobby".
    const QString conversation = room.trimmed().isEmpty() ? from.trimmed() : room.trimmed();
    // Nobody keeps a typing notice for a user out of reach: it is lost with the connection.
    m_Service.post(
        [service, conversation, from, typing] {
            // Tested when the posted work runs, so a link lost after posting still drops the
            // notice.
            if (service->isLinkUp(Service::ChatLink))
                emit service->typingChanged(conversation, from, typing);
        },
        true);
    return true;
}

bool Control::injectRoomMessage(const QString& room, const QString& from, const QString& text)
{
    if (!m_Service.isSignedIn())
        return refuse("room message", "nobody is signed in");
    if (!m_Service.room(room))
        return refuse("room message", "there is no such room");
    if (from.trimmed().isEmpty() || text.isEmpty())
        return refuse("room message", "the sender or the text is empty");
    Service* service = &m_Service;
    m_Service.post(
        [service, room, from, text] {
            // The room is found by the name passed, but the message is filed under the record's
            // jid.
            const RoomRecord* record = service->findRoom(room);
            if (!record)
                return;
            ChatMessageRecord message;
            message.conversation = record->jid;
            message.from = from.trimmed();
            message.text = text;
            message.time = arrivalTime();
            // Room messages pass false where direct messages pass true.
            service->deliverMessage(message, false);
        },
        true);
    return true;
}

// Needs no signed-in user. A newcomer is already inside if any occupant matches without regard to
// case.
bool Control::injectRoomJoin(const QString& room, const QString& who)
{
    const std::optional<RoomRecord> record = m_Service.room(room);
    if (!record)
        return refuse("room join", "there is no such room");
    if (who.trimmed().isEmpty() || record->occupants.contains(who.trimmed(), Qt::CaseInsensitive))
        return refuse("room join", "the newcomer is empty or already inside");
    Service* service = &m_Service;
    const QString newcomer = who.trimmed();
    m_Service.post(
        [service, room, newcomer] {
            RoomRecord* found = service->findRoom(room);
            // Checked again so that two joins of the same person posted together add them once.
            if (!found || found->occupants.contains(newcomer, Qt::CaseInsensitive))
                return;
            found->occupants.append(newcomer);
            // Roles are keyed by the lower-cased address, so the lookup lowers the name, and
            // someone without an entry joins as None.
            emit service->occupantJoined(found->jid, newcomer, found->roles.value(newcomer.toLower(), RoomRole::None));
        },
        true);
    return true;
}

bool Control::injectRoomLeave(const QString& room, const QString& who)
{
    const std::optional<RoomRecord> record = m_Service.room(room);
    // The occupant test ignores case, and the trimmed name is what gets removed.
    if (!record || !record->occupants.contains(who.trimmed(), Qt::CaseInsensitive))
        return refuse("room leave", "there is no such occupant");
    Service* service = &m_Service;
    const QString leaving = who.trimmed();
    m_Service.post(
        [service, room, leaving] {
            RoomRecord* found = service->findRoom(room);
            if (!found)
                return;
            removeOccupant(*found, leaving);
            // An empty third argument marks a leave that nobody caused; the dismissal and ban
            // paths pass who caused it.
            emit service->occupantLeft(found->jid, leaving, QString());
        },
        true);
    return true;
}

// Sends the user out of a room they are in, naming by as the one who did it; by is not checked and
// is passed on trimmed.
bool Control::injectRoomKickUser(const QString& room, const QString& by)
{
    if (!m_Service.isSignedIn())
        return refuse("dismissal", "nobody is signed in");
    const std::optional<RoomRecord> record = m_Service.room(room);
    const QString own = m_Service.ownAddress();
    if (!record || !record->occupants.contains(own, Qt::CaseInsensitive))
        return refuse("dismissal", "the user is not in that room");
    Service* service = &m_Service;
    m_Service.post(
        [service, room, by] {
            RoomRecord* found = service->findRoom(room);
            if (!found)
                return;
            const QString user = service->ownAddress();
            removeOccupant(*found, user);
            emit service->occupantLeft(found->jid, user, by.trimmed());
            // The user's shares tied to this room end with their place in it.
            service->endRoomShares(found->jid);
        },
        true);
    return true;
}

bool Control::injectRoomAccess(const QString& room, RoomRole role)
{
    if (!m_Service.isSignedIn())
        return refuse("room access", "nobody is signed in");
    const std::optional<RoomRecord> record = m_Service.room(room);
    if (!record)
        return refuse("room access", "there is no such room");
    // Only a ban, no role or membership can be injected.
    if (role != RoomRole::Outcast && role != RoomRole::None && role != RoomRole::Member)
        return refuse("room access", "the user is banned, no member or a member");
    // The owner's own role is never changed.
    if (record->owner.compare(m_Service.ownAddress(), Qt::CaseInsensitive) == 0)
        return refuse("room access", "the user owns that room");
    Service* service = &m_Service;
    m_Service.post(
        [service, room, role] {
            RoomRecord* found = service->findRoom(room);
            if (!found)
                return;
            const QString user = service->ownAddress();
            // None is stored as no entry at all, which lookups already read as None.
            if (role == RoomRole::None)
                found->roles.remove(user.toLower());
            else
                found->roles.insert(user.toLower(), role);
            // A ban sends the user out of the room as the owner's dismissal does.
            if (role == RoomRole::Outcast && found->occupants.contains(user, Qt::CaseInsensitive)) {
                // The owner is given as the one who sent the user out.
                removeOccupant(*found, user);
                emit service->occupantLeft(found->jid, user, found->owner);
                service->endRoomShares(found->jid);
            }
        },
        true);
    return true;
}

bool Control::injectRoomInvitation(const QString& room, const QString& from, const QString& reason)
{
    const std::optional<RoomRecord> record = m_Service.room(room);
    if (!record)
        return refuse("room invitation", "there is no such room");
    if (from.trimmed().isEmpty())
        return refuse("room invitation", "the inviter is empty");
    const QString own = m_Service.ownAddress();
    if (record->occupants.contains(own, Qt::CaseInsensitive))
        return refuse("room invitation", "the user is in that room already");
    // The ban is checked here, before posting, so the lambda below never lifts a ban itself.
    if (record->roles.value(own.toLower(), RoomRole::None) == RoomRole::Outcast)
        return refuse("room invitation", "the room bans the user");
    if (!m_Service.isLinkUp(Service::ChatLink))
        return refuse("room invitation", "the chat connection is down");
    Service* service = &m_Service;
    m_Service.post(
        [service, room, from, reason] {
            // Roles that compare below Member are raised to Member, and higher roles are kept.
            if (RoomRecord* found = service->findRoom(room)) {
                // The invitation lets the user in, whatever the room's membership rules.
                if (found->roles.value(service->ownAddress().toLower(), RoomRole::None) < RoomRole::Member)
                    found->roles.insert(service->ownAddress().toLower(), RoomRole::Member);
                emit service->roomInvitation(found->jid, from.trimmed(), reason);
            }
        },
        true);
    return true;
}

// Returns the transfer id, or 0 on a refusal, because false converts.
int Control::injectFileOffer(const QString& from, const QString& fileName, qint64 size)
{
    if (!m_Service.isSignedIn())
        return refuse("file offer", "nobody is signed in");
    if (from.trimmed().isEmpty() || fileName.trimmed().isEmpty() || size < 0)
        return refuse("file offer", "the sender or the file name is empty, or the size negative");
    // A transfer is agreed between both ends while they are connected: nothing keeps it.
    if (!m_Service.isLinkUp(Service::ChatLink))
        return refuse("file offer", "the chat connection is down");
    FileTransferRecord transfer;
    // The id is taken before the name is checked below.
    transfer.id = m_Service.m_NextTransferId++;
    transfer.peer = from.trimmed();
    // A name is a name, never a path into the user's folders.
    transfer.fileName = fileName.section('/', -1).section('\\', -1);
    transfer.size = size;
    transfer.incoming = true;
    if (transfer.fileName.isEmpty() || transfer.fileName == QLatin1String("..") || transfer.fileName == QLatin1String("."))
        return refuse("file offer", "the file name is a path");
    Service* service = &m_Service;
    m_Service.post(
        [service, transfer]() mutable {
            // Stamped as it arrives, like a message: what was sent after a message is newer.
            transfer.time = arrivalTime();
            service->conversationBook().transfers.insert(transfer.id, transfer);
            emit service->fileTransferChanged(transfer);
        },
        true);
    return transfer.id;
}

bool Control::injectFileAccepted(int transferId)
{
    return answerOwnOffer(transferId, true);
}

bool Control::injectFileDeclined(int transferId)
{
    return answerOwnOffer(transferId, false);
}

// Only an offer the user made (incoming false) that is still Offered can be answered.
bool Control::answerOwnOffer(int transferId, bool accepted)
{
    const std::optional<FileTransferRecord> transfer = m_Service.fileTransfer(transferId);
    if (!transfer || transfer->incoming || transfer->state != FileTransferState::Offered)
        return refuse(accepted ? "file acceptance" : "file refusal", "there is no such offer of the user");
    Service* service = &m_Service;
    m_Service.post(
        [service, transferId, accepted] {
            auto found = service->conversationBook().transfers.find(transferId);
            // Checked again so that a second answer, posted before the first ran, changes nothing.
            if (found == service->conversationBook().transfers.end() || found->state != FileTransferState::Offered)
                return;
            found->state = accepted ? FileTransferState::Accepted : FileTransferState::Declined;
            emit service->fileTransferChanged(*found);
            if (accepted)
                service->advanceTransfer(transferId);
        },
        true);
    return true;
}

} // namespace Simulation
} // namespace Kivo
