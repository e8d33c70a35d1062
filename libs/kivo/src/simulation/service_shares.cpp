// Desktop shares of the screen-sharing service: the user's own, shown to a peer, and the
// peers' that the user is invited to watch (Control injects those).
#include <Kivo/Simulation/Service.h>

#include "../kivo_log.h"

namespace Kivo {
namespace Simulation {

namespace {

using Tesk::Core::Logging::LevelInfo;
using Tesk::Core::Logging::LevelWarning;

} // namespace

// Keeps the simulated desktop shares in m_Shares, keyed by share id: the user's own shares, shown
// to a peer, and invitations to watch a peer's share. Each request (start, present, pause, join,
// decline, end) is checked against the current record at once, so the caller gets an immediate yes
// or no. The actual state change is posted and checked again when it runs, because the record may
// have changed or gone in between. Every change goes through updateShare, which drops Ended
// records from the map and emits shareUpdated for each change, including the final Ended one.
std::optional<ShareRecord> Service::share(int shareId) const
{
    const auto found = m_Shares.constFind(shareId);
    if (found == m_Shares.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<ShareRecord> Service::shareOf(const QString& peer, const QString& room) const
{
    // Peer and room match case-insensitively after trimming, and the first match in map order is
    // returned.
    for (const ShareRecord& share : m_Shares) {
        if (share.peer.compare(peer.trimmed(), Qt::CaseInsensitive) == 0
            && share.room.compare(room.trimmed(), Qt::CaseInsensitive) == 0)
            return share;
    }
    return std::nullopt;
}

void Service::endRoomShares(const QString& room)
{
    // Works on a copy of the records, because updateShare removes each ended share from m_Shares
    // during the loop.
    const QList<ShareRecord> shares = m_Shares.values();
    for (ShareRecord share : shares) {
        // Shares without a room are never ended here, whatever room is given; startShare never
        // sets a room.
        if (share.room.isEmpty() || share.room.compare(room.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        share.state = ShareState::Ended;
        updateShare(share);
    }
}

void Service::updateShare(ShareRecord share)
{
    // An Ended record leaves the map but is still emitted, so listeners see how it ended.
    if (share.state == ShareState::Ended)
        m_Shares.remove(share.id);
    else
        m_Shares.insert(share.id, share);
    emit shareUpdated(share);
}

int Service::startShare(const QString& peer)
{
    if (!linkUsable("desktop share", ServerLink))
        return 0;
    if (!isCallableAddress(peer)) {
        KIVO_LOG(LevelWarning) << "Simulated service: a desktop share with nobody to show it to refused";
        return 0;
    }
    // Any share that shareOf finds for this peer refuses the new one.
    if (shareOf(peer)) {
        KIVO_LOG(LevelWarning) << "Simulated service: a second desktop share with " << peer << " refused";
        return 0;
    }
    ShareRecord share;
    // Ids come from a counter that only grows, so an ended share's id is never reused; 0 stays
    // free to mean refusal.
    share.id = m_NextShareId++;
    share.peer = peer.trimmed();
    share.state = ShareState::Presenting;
    share.link = shareLink(share.id);
    KIVO_LOG(LevelInfo) << "Simulated service: the user shows the desktop to " << share.peer << " as share "
                        << share.id;
    // Reserved at once, so that a second start for the same peer is refused before this one runs.
    m_Shares.insert(share.id, share);
    // The record is already stored, so the posted call only announces it through shareUpdated.
    post([this, share] { updateShare(share); }, true);
    return share.id;
}

QString Service::shareLink(int shareId) const
{
    const QString domain = m_SignedIn ? m_Accounts.at(*m_SignedIn).domain : QString();
    return QStringLiteral("https://collab.%1/share/%2")
        .arg(domain.isEmpty() ? QStringLiteral("example.net") : domain)
        .arg(shareId);
}

bool Service::presentShare(int shareId)
{
    const std::optional<ShareRecord> found = share(shareId);
    // Only a Ready share can move to Presenting.
    if (!found || found->state != ShareState::Ready) {
        KIVO_LOG(LevelWarning) << "Simulated service: no web collaboration " << shareId
                               << " whose floor the user holds to show the desktop in";
        return false;
    }
    post(
        [this, shareId] {
            std::optional<ShareRecord> current = share(shareId);
            // Checked again: the share may have ended or changed state before the posted call
            // runs.
            if (!current || current->state != ShareState::Ready)
                return;
            current->state = ShareState::Presenting;
            updateShare(*current);
        },
        true);
    return true;
}

bool Service::pauseShare(int shareId, bool paused)
{
    const std::optional<ShareRecord> found = share(shareId);
    // The presenting() check of the record decides whether a pause or resume is allowed.
    if (!found || !found->presenting()) {
        KIVO_LOG(LevelWarning) << "Simulated service: no desktop share " << shareId << " of the user to "
                               << (paused ? "pause" : "resume");
        return false;
    }
    post(
        [this, shareId, paused] {
            std::optional<ShareRecord> current = share(shareId);
            // A share already in the asked state is left alone, so no shareUpdated is emitted for
            // a repeat.
            if (!current || current->paused == paused)
                return;
            current->paused = paused;
            updateShare(*current);
        },
        true);
    return true;
}

bool Service::joinShare(int shareId)
{
    const std::optional<ShareRecord> found = share(shareId);
    // A mismatched invitation is refused here; the posted step checks only that the share is still
    // Invited.
    if (!found || found->state != ShareState::Invited || found->mismatched) {
        KIVO_LOG(LevelWarning) << "Simulated service: no desktop share " << shareId << " to watch";
        return false;
    }
    post(
        [this, shareId] {
            std::optional<ShareRecord> current = share(shareId);
            if (!current || current->state != ShareState::Invited)
                return;
            current->state = ShareState::Viewing;
            updateShare(*current);
        },
        true);
    return true;
}

bool Service::declineShare(int shareId)
{
    const std::optional<ShareRecord> found = share(shareId);
    if (!found || found->state != ShareState::Invited) {
        KIVO_LOG(LevelWarning) << "Simulated service: no desktop share invitation " << shareId << " to decline";
        return false;
    }
    // Declining an invitation is the same as ending it, once the Invited state is confirmed.
    return endShare(shareId);
}

bool Service::endShare(int shareId)
{
    // A share in any state can be ended; the record leaves m_Shares only when the posted
    // updateShare runs.
    if (!share(shareId)) {
        KIVO_LOG(LevelWarning) << "Simulated service: no desktop share " << shareId << " to end";
        return false;
    }
    post(
        [this, shareId] {
            std::optional<ShareRecord> current = share(shareId);
            if (!current)
                return;
            current->state = ShareState::Ended;
            updateShare(*current);
        },
        true);
    return true;
}

} // namespace Simulation
} // namespace Kivo
