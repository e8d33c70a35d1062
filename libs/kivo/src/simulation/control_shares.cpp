// Desktop shares that peers start, pause and stop of their own accord, and the web
// collaborations that begin for the user.
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>

namespace Kivo {
namespace Simulation {

// Returns the share id, or 0 on a refusal, because false converts.
int Control::injectShareStarted(const QString& from, bool mismatched, const QString& room)
{
    if (!m_Service.isSignedIn())
        return refuse("desktop share", "nobody is signed in");
    if (!Service::isCallableAddress(from))
        return refuse("desktop share", "the presenter is not an address");
    // In a room, the user must be inside and the presenter must own the room.
    if (!room.isEmpty()) {
        const std::optional<RoomRecord> record = m_Service.room(room);
        if (!record || !record->occupants.contains(m_Service.ownAddress(), Qt::CaseInsensitive))
            return refuse("desktop share", "the user is not in that room");
        if (record->owner.compare(from.trimmed(), Qt::CaseInsensitive) != 0)
            return refuse("desktop share", "in a room, only its owner shares");
    }
    // At most one share per presenter and room; the check runs before an id is taken.
    if (m_Service.shareOf(from, room))
        return refuse("desktop share", "a share with the presenter runs already");
    ShareRecord share;
    share.id = m_Service.m_NextShareId++;
    share.peer = from.trimmed();
    share.mismatched = mismatched;
    if (!room.isEmpty())
        share.room = m_Service.room(room)->jid;
    // Known at once, so that the events that follow find it before it is delivered.
    m_Service.m_Shares.insert(share.id, share);
    Service* service = &m_Service;
    m_Service.post([service, share] { service->updateShare(share); }, true);
    return share.id;
}

bool Control::injectSharePaused(const QString& from, bool paused, const QString& room)
{
    // usersOwn excludes the user's own shares, which peers cannot pause.
    const std::optional<ShareRecord> found = m_Service.shareOf(from, room);
    if (!found || found->usersOwn())
        return refuse("share pause", "the presenter shows the user nothing");
    const int shareId = found->id;
    Service* service = &m_Service;
    m_Service.post(
        [service, shareId, paused] {
            std::optional<ShareRecord> current = service->share(shareId);
            // Skips when the state already matches, so nothing is re-emitted.
            if (!current || current->paused == paused)
                return;
            current->paused = paused;
            service->updateShare(*current);
        },
        true);
    return true;
}

bool Control::injectShareStopped(const QString& from, const QString& room)
{
    const std::optional<ShareRecord> found = m_Service.shareOf(from, room);
    if (!found || found->usersOwn())
        return refuse("share end", "the presenter shows the user nothing");
    // Not posted: the result of endShare is returned directly.
    return m_Service.endShare(found->id);
}

bool Control::injectShareDismissal(const QString& from, const QString& room)
{
    const std::optional<ShareRecord> found = m_Service.shareOf(from, room);
    // Only a share the user is watching can be dismissed.
    if (!found || found->state != ShareState::Viewing)
        return refuse("share dismissal", "the user does not watch a share of the presenter");
    const int shareId = found->id;
    Service* service = &m_Service;
    m_Service.post(
        [service, shareId] {
            std::optional<ShareRecord> current = service->share(shareId);
            if (!current)
                return;
            // Ended and dismissed together mark a share the presenter sent the user away from.
            current->state = ShareState::Ended;
            current->dismissed = true;
            service->updateShare(*current);
        },
        true);
    return true;
}

// Returns the share id, or 0 on a refusal. Unlike a desktop share, it starts Ready, is flagged as
// a collaboration and carries a link.
int Control::injectCollaboration(const QString& with)
{
    if (!m_Service.isSignedIn())
        return refuse("web collaboration", "nobody is signed in");
    if (!Service::isCallableAddress(with))
        return refuse("web collaboration", "the party is not an address");
    // Looks the party up with no room given.
    if (m_Service.shareOf(with))
        return refuse("web collaboration", "a share with the party runs already");
    ShareRecord share;
    share.id = m_Service.m_NextShareId++;
    share.peer = with.trimmed();
    share.state = ShareState::Ready;
    share.collaboration = true;
    share.link = m_Service.shareLink(share.id);
    // Known at once, so that a second one with the same party is refused before this one runs.
    m_Service.m_Shares.insert(share.id, share);
    Service* service = &m_Service;
    m_Service.post([service, share] { service->updateShare(share); }, true);
    return share.id;
}

} // namespace Simulation
} // namespace Kivo
