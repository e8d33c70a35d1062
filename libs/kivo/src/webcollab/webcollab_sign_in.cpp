/*
 * Checks web collaboration credentials against the simulated service whenever they change, and
 * announces when the authorization-failed flag flips.
 */
#include <Kivo/Webcollab/WebcollabSignIn.h>

#include <Kivo/Simulation/Service.h>

#include "../kivo_log.h"

namespace Kivo {
namespace Webcollab {

using Tesk::Core::Logging::LevelInfo;

WebcollabSignIn::WebcollabSignIn(Simulation::Service* service, QObject* parent)
    : QObject(parent)
    , m_Service(service)
{
}

void WebcollabSignIn::setCredentials(const Utils::Credentials::UserCredentials& credentials,
                                     const Utils::Credentials::CredentialsData& previous, Utils::Credentials::Type type)
{
    const Utils::Credentials::CredentialsData login = credentials.getData(type);
    // Only the WebCollaboration type is checked, and credentials equal to the previous ones are
    // not checked again.
    if (type != Utils::Credentials::WebCollaboration || login == previous)
        return;
    // The simulated web collaboration service takes the user names and passwords of the service.
    const bool failed = !m_Service
        || m_Service->checkCredentials(login.getUsername(), login.getPassword()) != Simulation::SignInError::None;
    KIVO_LOG(LevelInfo) << "Web collaboration sign-in of " << login.getUsername() << (failed ? " refused" : " taken");
    // The signal fires only when the outcome changes: two refusals in a row emit once.
    if (failed == m_AuthorizationFailed)
        return;
    m_AuthorizationFailed = failed;
    emit authorizationChanged(failed);
}

} // namespace Webcollab
} // namespace Kivo
