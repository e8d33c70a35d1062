/*
 * Asks the shared simulated service for a guest link and answers each request with
 * invitationGenerated, after a reset first announcing resettingInvitation. m_Pending counts the
 * requests the service accepted. Each guestLinkReady uses up one of them, and a link that arrives
 * with none outstanding is dropped. A refused request is answered with two empty strings on the
 * next event loop turn.
 */
#include <Kivo/Services/Xmpp/XmppGuestHandler.h>

#include <Kivo/Simulation/Service.h>

#include "../../kivo_log.h"

#include <QTimer>
#include <Tesk/Printable.h>

namespace Kivo {
namespace Services {
namespace Xmpp {

namespace {

using Tesk::Core::Logging::LevelInfo;

} // namespace

XmppGuestHandler::XmppGuestHandler(QObject* parent)
    : QObject(parent)
{
    connect(&Simulation::Service::shared(), &Simulation::Service::guestLinkReady, this,
            &XmppGuestHandler::onGuestLinkReady);
}

void XmppGuestHandler::setFeatureEnabled(bool enabled)
{
    // Repeated calls with the same flag emit nothing.
    if (enabled == m_FeatureEnabled)
        return;
    m_FeatureEnabled = enabled;
    emit enableFeatureActions(enabled);
}

void XmppGuestHandler::generateInvitation()
{
    request(false);
}

void XmppGuestHandler::resetInvitation()
{
    emit resettingInvitation(QString());
    request(true);
}

void XmppGuestHandler::request(bool reset)
{
    emit requestingInvitationData(QString());
    if (!Simulation::Service::shared().requestGuestLink(reset)) {
        // Still answered, so that nobody waits for a link that cannot come.
        QTimer::singleShot(0, this, [this] { emit invitationGenerated(QString(), QString()); });
        return;
    }
    // Counted only once the service has taken the request, so the refused path above never leaves
    // a count that a later link would consume.
    ++m_Pending;
}

void XmppGuestHandler::onGuestLinkReady(const QString& roomJid, const QString& link)
{
    if (m_Pending == 0)
        return;
    --m_Pending;
    KIVO_LOG(LevelInfo) << "Guest link of " << Tesk::printable(roomJid) << (link.isEmpty() ? " refused" : " received");
    emit invitationGenerated(roomJid, link);
}

} // namespace Xmpp
} // namespace Services
} // namespace Kivo
