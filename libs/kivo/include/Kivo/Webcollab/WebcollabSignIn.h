#pragma once

#include <Kivo/Utils/Credentials/CredentialsData.h>
#include <Kivo/Utils/Credentials/Type.h>
#include <Kivo/Utils/Credentials/UserCredentials.h>

#include <QObject>

namespace Kivo {
namespace Simulation {
class Service;
}
namespace Webcollab {

// The user's sign-in to the web collaboration service, which desktop shares use. A new web
// collaboration credential is tried at once; a refused one stops desktop sharing until a
// credential the service takes is given.
class WebcollabSignIn : public QObject
{
    Q_OBJECT

public:
    WebcollabSignIn(Simulation::Service* service, QObject* parent);

    bool isAuthorizationFailed() const { return m_AuthorizationFailed; }

public slots:
    // A credential of the user's changed; `previous` is what it was.
    void setCredentials(const Kivo::Utils::Credentials::UserCredentials& credentials,
                        const Kivo::Utils::Credentials::CredentialsData& previous,
                        Kivo::Utils::Credentials::Type type);

signals:
    void authorizationChanged(bool failed);

private:
    Simulation::Service* m_Service;
    bool m_AuthorizationFailed = false;
};

} // namespace Webcollab
} // namespace Kivo
