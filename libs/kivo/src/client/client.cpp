/*
 * Sets the client up and ends it. The constructor wires the sign-out and exit actions and the
 * service. Initialize checks and stores the configuration container and the keyed decryptor, sets
 * the log detail from the stored setting, loads the remembered users, reloads the configurations
 * and starts the command server the first time. Exit quits at once without a session, else it
 * marks the quit and signs out first.
 */
#include <Kivo/Client.h>
#include <Kivo/ConfigContainer.h>
#include <Kivo/Settings.h>
#include <Kivo/Simulation/CommandServer.h>
#include <Kivo/Simulation/CommandSocket.h>
#include <Kivo/Simulation/Service.h>
#include <Kivo/Utils/Credentials/CredentialsManager.h>
#include <Kivo/Utils/Credentials/UserCredentials.h>

#include "../kivo_log.h"

#include <Tesk/Crypto/Blowfish.h>

#include <QAction>

namespace Kivo {

using Tesk::Core::Logging::LevelError;
using Tesk::Core::Logging::LevelInfo;

namespace {

// The detailed log adds the per-event traces to the log.
void applyLogDetail(bool advanced)
{
    // The level is Trace when advanced, else Debug. It is set once at Initialize and again each
    // time advancedLoggingEnabled is emitted.
    Tesk::Core::Logging::ApacheLogger::setMinimumLevel(advanced ? Tesk::Core::Logging::LevelTrace
                                                                 : Tesk::Core::Logging::LevelDebug);
}

} // namespace

Client::Client(QAction* signOutAction, QAction* exitAction, const QString& programFolder, QObject* parent)
    : QObject(parent)
    , m_ProgramFolder(programFolder)
    , m_Credentials(new Utils::Credentials::CredentialsManager(this))
    , m_UserCredentials(std::make_unique<Utils::Credentials::UserCredentials>())
{
    if (signOutAction)
        connect(signOutAction, &QAction::triggered, this, &Client::onSignOut);
    connectService();
    if (exitAction)
        connect(exitAction, &QAction::triggered, this, &Client::onExit);
    connect(this, &Client::advancedLoggingEnabled, this, &applyLogDetail);
}

Client::~Client() = default;

bool Client::Initialize(ConfigContainer* container, const QString& credentialsFile, Tesk::Crypto::Blowfish* decryptor)
{
    // On this failure nothing is stored, so m_Initialized stays false.
    if (!container || !decryptor || !decryptor->isInitialized()) {
        KIVO_LOG(LevelError) << "The client needs a configuration container and a keyed decryptor";
        return false;
    }
    m_Container = container;
    m_Decryptor = decryptor;
    m_CredentialsFile = credentialsFile;
    applyLogDetail(Settings(Settings::ApplicationSettings).value(AdvancedLoggingKey, false).toBool());
    // An unreadable file only costs the remembered users; it is logged and set aside.
    m_Credentials->load(credentialsFile);
    // The decryptor is handed over before the reload, so the reload has it.
    container->setDecryptor(decryptor);
    container->reloadConfigFiles();
    KIVO_LOG(LevelInfo) << "Client initialised with " << container->configNames().size() << " configurations";
    m_Initialized = true;
    // The simulated service takes commands from this client's user while the client runs.
    if (!m_Commands) {
        // Created only on the first successful Initialize; a later call reuses the server already
        // listening.
        m_Commands = new Simulation::CommandServer(Simulation::Service::shared(), this);
        m_Commands->listen(Simulation::CommandSocket::defaultName());
    }
    return true;
}

ConfigContainer* Client::getConfigContainer() const
{
    return m_Container;
}

const Configuration::Config* Client::getConfig() const
{
    return m_Container ? m_Container->currentConfig() : nullptr;
}

void Client::maybeQuit()
{
    // Emits quit only while no session is open; otherwise it does nothing.
    if (!m_SignedIn)
        emit quit();
}

void Client::onExit()
{
    // With a session the program ends once the session has closed.
    m_QuitAfterSignOut = true;
    // With a session, m_QuitAfterSignOut stays set while the sign-out runs.
    if (!m_SignedIn)
        emit quit();
    else
        onSignOut();
}

} // namespace Kivo
