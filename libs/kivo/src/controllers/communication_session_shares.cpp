// The shares of the service in a conversation.
#include <Kivo/Controllers/CommunicationSession.h>

#include <Kivo/Webcollab/WebcollabZyn.h>

namespace Kivo {
namespace Controllers {

// Takes ownership of the share by reparenting it to the session. A null share, or the one already
// attached, changes nothing.
void CommunicationSession::attachShare(Webcollab::WebcollabBase* share, bool incoming)
{
    if (!share || share == m_WebCollab)
        return;
    // The previous share is deleted later, from the event loop, not at once.
    if (m_WebCollab)
        m_WebCollab->deleteLater();
    share->setParent(this);
    m_WebCollab = share;
    m_Share = true;
    // m_Owner is only ever raised here; detachShare leaves it as it is.
    if (share->isOwner())
        m_Owner = true;
    refreshState(incoming);
}

void CommunicationSession::detachShare(int shareId)
{
    Webcollab::WebcollabBase* share = m_WebCollab.data();
    // An id that does not match the attached share is ignored, so a stale detach leaves the
    // current share alone.
    if (!share || share->shareId() != shareId)
        return;
    share->setState(Webcollab::WebcollabBase::None);
    if (auto* screenShare = qobject_cast<Webcollab::WebcollabZyn*>(share))
        screenShare->stop();
    // Cleared before refreshState, so the new state is worked out without the share.
    m_WebCollab = nullptr;
    m_Share = false;
    share->deleteLater();
    refreshState(false);
}

} // namespace Controllers
} // namespace Kivo
