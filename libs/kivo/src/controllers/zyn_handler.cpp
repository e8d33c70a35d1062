/*
 * Exposes desktop sharing for a one-to-one communication session. The handler is a child of the
 * session and re-emits changed whenever the session's state or contact changes. Once the session's
 * web collaboration is a WebcollabZyn share, it also re-emits changed when that share pauses or
 * changes state. Queries look up the share from the session on every call. Pause, resume and stop
 * go to the shared service under the share's id, and only while the user holds the floor.
 */
#include <Kivo/Controllers/ZynHandler.h>

#include <Kivo/Configuration/Config.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/Simulation/Service.h>
#include <Kivo/Webcollab/WebcollabZyn.h>

#include "../kivo_log.h"

namespace Kivo {
namespace Controllers {

namespace {

using Tesk::Core::Logging::LevelWarning;

Webcollab::WebcollabZyn* zynShareOf(const CommunicationSession* session)
{
    // Null when there is no session or its web collaboration is not a WebcollabZyn.
    return session ? qobject_cast<Webcollab::WebcollabZyn*>(session->getWebCollab()) : nullptr;
}

} // namespace

bool ZynHandler::isEnabled(const Configuration::Config* config)
{
    return config && config->value(ScreenSharingItem).toBool();
}

ZynHandler::ZynHandler(CommunicationSession* session)
    : QObject(session)
    , m_Session(session)
{
    // A share that comes or goes changes the conversation's state; one that pauses, its own.
    connect(session, &CommunicationSession::stateChanged, this, [this] {
        if (Webcollab::WebcollabZyn* share = zynShareOf(m_Session)) {
            // UniqueConnection matters because the session's stateChanged fires many times;
            // without it, each firing would add another connection to the same share.
            connect(share, &Webcollab::WebcollabZyn::pausedChanged, this, &ZynHandler::changed, Qt::UniqueConnection);
            connect(share, &Webcollab::WebcollabBase::stateChanged, this, &ZynHandler::changed, Qt::UniqueConnection);
        }
        emit changed();
    });
    connect(session, &CommunicationSession::contactChanged, this, &ZynHandler::changed);
}

QString ZynHandler::peer() const
{
    // A group session has no peer, so no share can be started in it.
    if (!m_Session || m_Session->isGroup())
        return QString();
    const Contacts::IContact* contact = m_Session->party();
    return contact ? contact->getAddress() : QString();
}

bool ZynHandler::canStart() const
{
    // Starting needs a peer and no web collaboration already running in the session.
    return !peer().isEmpty() && !(m_Session && m_Session->webCollabActive());
}

bool ZynHandler::isSharing() const
{
    const Webcollab::WebcollabZyn* share = zynShareOf(m_Session);
    return share && share->isFloorHolder();
}

bool ZynHandler::isPaused() const
{
    const Webcollab::WebcollabZyn* share = zynShareOf(m_Session);
    return isSharing() && share->isPaused();
}

QString ZynHandler::link() const
{
    return isSharing() ? zynShareOf(m_Session)->link() : QString();
}

void ZynHandler::startShare()
{
    if (!canStart()) {
        KIVO_LOG(LevelWarning) << "No desktop share to start in this conversation";
        return;
    }
    // A returned 0 counts as a failed start and is reported as unavailable.
    if (Simulation::Service::shared().startShare(peer()) == 0)
        emit zynError(ZynClient::ZYN_UNAVAILABLE, ZynClient::StartError);
}

void ZynHandler::pauseShare()
{
    if (isSharing())
        Simulation::Service::shared().pauseShare(zynShareOf(m_Session)->shareId(), true);
}

void ZynHandler::resumeShare()
{
    if (isSharing())
        Simulation::Service::shared().pauseShare(zynShareOf(m_Session)->shareId(), false);
}

void ZynHandler::stopShare()
{
    if (isSharing())
        Simulation::Service::shared().endShare(zynShareOf(m_Session)->shareId());
}

} // namespace Controllers
} // namespace Kivo
