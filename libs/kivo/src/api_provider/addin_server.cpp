#include "addin_server.h"

#include "addin_connection.h"

#include "../kivo_log.h"

#include <Tesk/Printable.h>

#include <LocalServer/exclusive_server.h>
#include <LocalServer/repeated_line.h>
#include <LocalServer/request_log.h>

#include <UserSockets/user_sockets.h>

#include <QFile>
#include <QLocalSocket>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace Kivo {
namespace ApiProvider {

using Tesk::Core::Logging::LevelDebug;
using Tesk::Core::Logging::LevelError;
using Tesk::Core::Logging::LevelWarning;

namespace {

// An add-in says hello as soon as it connects; connections that have not are few and brief,
// so that they never crowd out the add-ins that have.
constexpr LocalServer::ExclusiveServer::Limits ConnectionLimits{AddinServer::MaxUnintroduced, 5000};

} // namespace

AddinServer::AddinServer(QObject* parent)
    : QObject(parent)
    , m_Server(new LocalServer::ExclusiveServer(QStringLiteral("Client API"), ConnectionLimits, this))
    , m_WarningLine(new LocalServer::RepeatedLine(
          [](int leftOut) {
              KIVO_LOG(LevelWarning) << "Client API: " << leftOut << " more lines about add-ins left out within a second";
          },
          this, WarningsPerSecond))
{
    const auto refusalLine = [this](const QString& leftOutText) {
        return new LocalServer::RepeatedLine(
            [leftOutText](int leftOut) {
                KIVO_LOG(LevelWarning) << "Client API: " << leftOut << leftOutText;
            },
            this);
    };
    m_RefusalLines[ConnectionsFull] = refusalLine(
        QStringLiteral(" more add-ins turned away within a second, %1 already connected").arg(MaxConnections));
    m_RefusalLines[WaitingFull] = refusalLine(
        QStringLiteral(" more add-ins turned away within a second, %1 add-ins wait for the user's decision already")
            .arg(MaxWaiting));
    m_RefusalLines[OthersNotAllowed] =
        refusalLine(QStringLiteral(" more add-ins refused within a second, only the maker's add-ins may connect"));
    m_RefusalLines[UserRejected] = refusalLine(QStringLiteral(" more add-ins refused within a second, the user rejected them"));
    connect(m_Server, &LocalServer::ExclusiveServer::newConnection, this, &AddinServer::onNewConnection);
}

AddinServer::~AddinServer()
{
    // The client ends in order: the add-ins need not wait for it to come back.
    broadcast(AddinEvents::Always, AddinEvents::connectionState(AddinEvents::NotConnected));
    // Connections go first, so none reports its end to a half-destroyed server.
    for (AddinConnection* connection : qAsConst(m_Connections)) {
        disconnect(connection, nullptr, this, nullptr);
        connection->flush();
    }
}

QString AddinServer::defaultName()
{
    return QFile::decodeName(UserSockets::addinSocket().c_str());
}

bool AddinServer::listen(const QString& name)
{
    switch (m_Server->listen(name)) {
    case LocalServer::ExclusiveServer::Listening:
        return true;
    case LocalServer::ExclusiveServer::HeldElsewhere:
        KIVO_LOG(LevelError) << "Client API: another client serves the add-ins on " << name;
        return false;
    case LocalServer::ExclusiveServer::Failed:
        break;
    }
    KIVO_LOG(LevelError) << "Client API: cannot listen for add-ins on " << name;
    return false;
}

QString AddinServer::fullServerName() const
{
    return m_Server->fullServerName();
}

void AddinServer::setState(AddinEvents::State state)
{
    if (state == m_State)
        return;
    m_State = state;
    broadcast(AddinEvents::Always, AddinEvents::connectionState(state));
}

void AddinServer::broadcast(AddinEvents::Stream stream, const QByteArray& line)
{
    // A send may cut an add-in off, which takes it out of the list.
    const QList<AddinConnection*> connections = m_Connections;
    for (AddinConnection* connection : connections) {
        if (connection->isAdmitted() && (stream == AddinEvents::Always || connection->wants(stream)))
            connection->send(line);
    }
}

void AddinServer::inviteRefusedBack()
{
    const QString path = m_Server->fullServerName();
    if (path.isEmpty())
        return;
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, AT_SYMLINK_NOFOLLOW) != 0)
        KIVO_LOG(LevelWarning) << "Client API: the add-ins waiting to be let in cannot be told, " << path
                               << " cannot be touched (" << std::strerror(errno) << ")";
}

void AddinServer::onNewConnection(QLocalSocket* socket)
{
    if (m_Connections.size() >= MaxConnections) {
        const LocalServer::RequestLog::Refusal refusal(refusalLine(ConnectionsFull));
        if (refusal.told())
            KIVO_LOG(LevelWarning) << "Client API: an add-in turned away, " << MaxConnections << " already connected";
        // Told of as turned away, not again as gone unintroduced.
        m_Server->confirm(socket);
        socket->disconnectFromServer();
        socket->deleteLater();
        return;
    }
    auto* connection = new AddinConnection(socket, *m_WarningLine, this);
    m_Connections.append(connection);
    connect(connection, &AddinConnection::introduced, this, &AddinServer::onIntroduced);
    connect(connection, &AddinConnection::disconnected, this, &AddinServer::onDisconnected);
    connect(connection, &AddinConnection::commandReceived, this, &AddinServer::commandReceived);
}

void AddinServer::onIntroduced(AddinConnection* connection)
{
    m_Server->confirm(connection->socket());
    // The controller admits the add-in, lets it wait for the user or refuses it; one that
    // waits hears that the client is not serving it yet.
    emit connectorIntroduced(connection);
    if (m_Connections.contains(connection) && connection->socket()->state() == QLocalSocket::ConnectedState)
        connection->send(AddinEvents::connectionState(connection->isAdmitted() ? m_State : AddinEvents::Connecting));
}

void AddinServer::onDisconnected(AddinConnection* connection)
{
    if (!m_Connections.removeOne(connection))
        return;
    // One that never said hello is counted with the others like it by the server: a flood of
    // them would push the log out.
    if (connection->isIntroduced()) {
        if (connection->mayWarn())
            KIVO_LOG(LevelDebug) << "Client API: add-in " << Tesk::printable(connection->uuid()) << " disconnected";
        emit connectorLeft(connection);
    }
    connection->deleteLater();
}

} // namespace ApiProvider
} // namespace Kivo
