/*
 * Decides, per action id, whether an action may run. The base rule accepts any id except
 * Action::None, and each subclass judges only the ids it cares about and hands the rest back to
 * that rule. WebcollabEnabler and ContactListEnabler emit enable(this) when their state changes,
 * so listeners can ask isEnabled again.
 */
#include <Kivo/Actions/Action.h>
#include <Kivo/Actions/Enabler.h>
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Simulation/Service.h>

namespace Kivo {
namespace Actions {

bool Enabler::isEnabled(int actionId) const
{
    return actionId != Action::None;
}

bool WebcollabEnabler::isEnabled(int actionId) const
{
    // Only ShareDesktop depends on the failure flags, and it is allowed only while neither flag is
    // set.
    if (actionId != Action::ShareDesktop)
        return Enabler::isEnabled(actionId);
    return !m_AuthorizationFailed && !m_ConnectionFailed;
}

void WebcollabEnabler::setAuthorizationFailed(bool failed)
{
    // Returning on an unchanged value keeps enable from firing for a set that changes nothing.
    if (failed == m_AuthorizationFailed)
        return;
    m_AuthorizationFailed = failed;
    emit enable(this);
}

void WebcollabEnabler::setConnectionFailed(bool failed)
{
    if (failed == m_ConnectionFailed)
        return;
    m_ConnectionFailed = failed;
    emit enable(this);
}

ContactListEnabler::ContactListEnabler(Contacts::Contacts* contacts, QObject* parent)
    : Enabler(parent)
    , m_Contacts(contacts)
{
    // With null contacts nothing is connected, and isEnabled then allows every list-changing id.
    if (contacts)
        connect(contacts, &Contacts::Contacts::readOnlyChanged, this, [this] { emit enable(this); });
}

bool ContactListEnabler::isEnabled(int actionId) const
{
    if (!changesContactList(actionId))
        return Enabler::isEnabled(actionId);
    // Without a list, or a service, there is nothing to protect: a request fails on its own.
    return !m_Contacts || !m_Contacts->refusesChanges();
}

// Exactly these seven ids count as changing the list; every other id goes to the base rule.
bool ContactListEnabler::changesContactList(int actionId)
{
    switch (actionId) {
    case Action::SetFavorite:
    case Action::RemoveFavorite:
    case Action::EditProfile:
    case Action::AddContact:
    case Action::Subscribe:
    case Action::Unsubscribe:
    case Action::DeleteContact:
        return true;
    default:
        return false;
    }
}

QString CallServicesEnabler::getRetrieveCallParkCode() const
{
    return QString::fromLatin1(Simulation::Service::ParkRetrievalCode);
}

QString CallServicesEnabler::getCallPullCode() const
{
    return QString::fromLatin1(Simulation::Service::CallPullCode);
}

} // namespace Actions
} // namespace Kivo
