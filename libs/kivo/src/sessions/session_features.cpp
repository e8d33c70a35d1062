/*
 * Creates the feature controllers that the configuration switches on and looks up the session's
 * typed sub-sessions. When the Vyx sub-session reports Connected, the supplementary services are
 * counted from a range of configuration items, unless the controller is already ready. Outlook and
 * web collaboration objects are made only when their items are set. followRoster tracks whether
 * the contact list is loaded, and the Xmpp queries all go through xmppSubSession.
 */
#include <Kivo/Sessions/SessionManagerBase.h>

#include <Kivo/Outlook/OutlookIntegration.h>
#include <Kivo/Simulation/Service.h>
#include <Kivo/Vyx/SupplementaryServicesController.h>
#include <Kivo/Webcollab/WebcollabController.h>
#include <Kivo/Webcollab/WebcollabSignIn.h>

#include "session_config_items.h"

namespace Kivo {
namespace Sessions {

void SessionManagerBase::createFeatureControllers()
{
    m_SupplementaryServices = new Vyx::SupplementaryServicesController(this);
    // The server interface lists the services once its connection is up.
    connect(this, &SessionManagerBase::subSessionStateChanged, m_SupplementaryServices,
            [this](SessionManagerBase*, const SubSession* sub, SubSession::State state) {
                // Once the controller reports ready, later Connected states of a reconnecting Vyx
                // link are ignored.
                if (sub->getType() != SubSession::Vyx || state != SubSession::Connected
                    || m_SupplementaryServices->isReady())
                    return;
                // Counts the true items in FirstSupplementaryService..LastSupplementaryService,
                // nine items in all. If three of them are true, setServices(3) is called; without
                // a config the count is 0.
                int count = 0;
                for (int item = FirstSupplementaryService; item <= LastSupplementaryService; ++item)
                    count += m_Config && m_Config->value(item).toBool() ? 1 : 0;
                m_SupplementaryServices->setServices(count);
            });
    // Either Outlook item enables both integrations.
    if (m_Config && (m_Config->value(OutlookContactSearch).toBool() || m_Config->value(OutlookCalendar).toBool()))
        enableOutlookIntegration();
    if (m_Config && m_Config->value(WebCollaboration).toBool()) {
        m_WebcollabSignIn = new Webcollab::WebcollabSignIn(&Simulation::Service::shared(), this);
        m_WebcollabController = new Webcollab::WebcollabController(this);
    }
}

XmppSession* SessionManagerBase::xmppSubSession() const
{
    // Returns the first XmppSession in the list, or nullptr, which the three queries below treat
    // as disabled, no error and no server.
    for (SubSession* sub : m_SubSessions) {
        if (auto* xmpp = qobject_cast<XmppSession*>(sub))
            return xmpp;
    }
    return nullptr;
}

bool SessionManagerBase::isXmppEnabled() const
{
    const XmppSession* xmpp = xmppSubSession();
    return xmpp && xmpp->isEnabled();
}

bool SessionManagerBase::isXmppError() const
{
    const XmppSession* xmpp = xmppSubSession();
    return xmpp && xmpp->getState() == SubSession::Failed;
}

bool SessionManagerBase::hasXmppServer() const
{
    const XmppSession* xmpp = xmppSubSession();
    return xmpp && !xmpp->getCurrentHost().isEmpty();
}

void SessionManagerBase::followRoster()
{
    // Only real changes emit xmppRosterReceivedChanged: a second contactsLoaded in a row stays
    // silent.
    const auto setReceived = [this](bool received) {
        if (received == m_RosterReceived)
            return;
        m_RosterReceived = received;
        emit xmppRosterReceivedChanged();
    };
    connect(m_Contacts, &Contacts::Contacts::contactsLoaded, this, [setReceived] { setReceived(true); });
    connect(m_Contacts, &Contacts::Contacts::contactsAboutToBeCleared, this, [setReceived] { setReceived(false); });
}

SipSession* SessionManagerBase::sipSubSession() const
{
    for (SubSession* sub : m_SubSessions) {
        if (auto* sip = qobject_cast<SipSession*>(sub))
            return sip;
    }
    return nullptr;
}

void SessionManagerBase::enableOutlookIntegration()
{
    // Each object is made at most once, so repeated calls add nothing.
    if (!m_OutlookContacts)
        m_OutlookContacts = new Outlook::OutlookIntegration(Outlook::OutlookIntegration::ContactSearchKey, this);
    if (!m_OutlookCalendar)
        m_OutlookCalendar = new Outlook::OutlookIntegration(Outlook::OutlookIntegration::CalendarKey, this);
}

} // namespace Sessions
} // namespace Kivo
