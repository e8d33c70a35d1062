/*
 * Searches the corporate directory through the generic contact search, with an authentication gate
 * when the session's configuration asks for one. Before each gated search, the stored directory
 * login for the session's user is checked against the simulated service. A missing or rejected
 * login cancels the search and reports failure; a good one lets the search run. Results are
 * reported through setAuthenticated. Credential changes of the directory type re-check the login
 * without searching.
 */
#include <Kivo/Controllers/Search/LdapContactSearch.h>
#include <Kivo/Settings.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Simulation/Service.h>

#include <QTimer>

namespace Kivo {
namespace Controllers {
namespace Search {

namespace {

constexpr const char* CheckedKey = "settings/ldap_search_enabled";

} // namespace

LdapContactSearch::LdapContactSearch(Sessions::SessionManagerBase* session, Simulation::Service* service,
                                     QObject* parent)
    : ContactSearch(CorporateDirectory, Simulation::Directory::Corporate, service, parent)
    , m_Session(session)
{
}

bool LdapContactSearch::getAuthenticationRequired() const
{
    // A missing session or configuration counts as no authentication needed.
    return m_Session && m_Session->getConfig() && m_Session->getConfig()->value(AuthenticationItem).toBool();
}

Utils::Credentials::CredentialsData LdapContactSearch::directoryLogin() const
{
    const Utils::Credentials::CredentialsManager* store = m_Session ? m_Session->credentialsStore() : nullptr;
    Utils::Credentials::UserCredentials credentials;
    // A missing store, or no stored entry for the user, yields an empty login, which
    // getLdapCredentials treats as absent.
    if (!store || !store->getCredentials(CredentialsType, m_Session->userName(), credentials))
        return Utils::Credentials::CredentialsData();
    return credentials.getData(CredentialsType);
}

bool LdapContactSearch::getLdapCredentials() const
{
    const Utils::Credentials::CredentialsData login = directoryLogin();
    return !login.getUsername().isEmpty() && !login.getPassword().isEmpty();
}

bool LdapContactSearch::isChecked() const
{
    // Unset, the search counts as enabled.
    return Settings(Settings::UserSettings).value(QLatin1String(CheckedKey), true).toBool();
}

bool LdapContactSearch::search(const ContactSearchData& data, bool append)
{
    if (getAuthenticationRequired()) {
        // The simulated directory takes the user names and passwords of the service.
        if (!getLdapCredentials() || !takes(directoryLogin())) {
            cancel();
            // Deferred to the event loop, so the signals come after search() has returned false.
            QTimer::singleShot(0, this, [this] {
                setAuthenticated(false);
                emit searchFailed();
            });
            return false;
        }
        // Success is announced later, while the search itself starts now.
        QTimer::singleShot(0, this, [this] { setAuthenticated(true); });
    }
    return ContactSearch::search(data, append);
}

bool LdapContactSearch::takes(const Utils::Credentials::CredentialsData& login) const
{
    return service() && service()->checkCredentials(login.getUsername(), login.getPassword()) == Simulation::SignInError::None;
}

void LdapContactSearch::onCredentialsChanged(const Utils::Credentials::UserCredentials& credentials,
                                             const Utils::Credentials::CredentialsData& previous,
                                             Utils::Credentials::Type type)
{
    const Utils::Credentials::CredentialsData login = credentials.getData(type);
    // Only an actual change to the directory credentials type matters, and only while
    // authentication is required.
    if (type != CredentialsType || login == previous || !getAuthenticationRequired())
        return;
    setAuthenticated(!login.getUsername().isEmpty() && !login.getPassword().isEmpty() && takes(login));
}

void LdapContactSearch::setAuthenticated(bool authenticated)
{
    const bool changed = authenticated != m_Authenticated;
    m_Authenticated = authenticated;
    // A repeated success stays silent, but every failure is emitted again, even when already
    // failed.
    if (authenticated && changed)
        emit authSuccess();
    else if (!authenticated)
        emit authFailed();
}

void LdapContactSearch::reportUnavailable()
{
    emit searchFailed();
}

} // namespace Search
} // namespace Controllers
} // namespace Kivo
