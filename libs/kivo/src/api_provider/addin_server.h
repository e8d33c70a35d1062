#pragma once

#include "addin_command.h"
#include "addin_events.h"

#include <QList>
#include <QObject>

class QLocalSocket;

namespace LocalServer {
class ExclusiveServer;
class RepeatedLine;
}

namespace Kivo {
namespace ApiProvider {

class AddinConnection;

// The client API's per-user local socket. It tells every add-in the connection state as
// soon as the add-in has said hello, and hands out the events of the streams each asked for.
class AddinServer : public QObject
{
    Q_OBJECT

public:
    // Links at once; more are turned away. Those that have not said hello yet and those whose
    // add-ins wait for the user's decision have places of their own, so that the rest are
    // always there for the add-ins the user let in, however many others come and stay.
    static constexpr int MaxConnections = 32;
    static constexpr int MaxUnintroduced = 8;
    static constexpr int MaxWaiting = 8;
    // Lines about add-ins written in a second, whichever add-ins they are about, before the
    // rest are counted: an add-in's hello and its first complaints are read as they are.
    static constexpr int WarningsPerSecond = 10;

    // Why an add-in is not served: a refusal of room or trust the user may need to act on (an
    // add-in of theirs kept out by others that take the places, or by the policy), told once a
    // second for each, however many other lines about add-ins a flood has left out.
    enum Refusal
    {
        ConnectionsFull,
        WaitingFull,
        OthersNotAllowed,
        UserRejected
    };

    explicit AddinServer(QObject* parent = nullptr);
    ~AddinServer() override;

    // $TELVARION_API_SOCKET when set, else "telvarion-api-<user id>-<hash of the data home>"
    // in the user's own folder for sockets: one client per user and data home
    // (UserSockets::addinSocket(), where the add-ins look).
    static QString defaultName();
    // Takes over a socket left by a client that ended without closing it, never one that
    // another client serves.
    bool listen(const QString& name);
    QString fullServerName() const;

    AddinEvents::State state() const { return m_State; }
    void setState(AddinEvents::State state);
    // To every admitted add-in that asked for the stream.
    void broadcast(AddinEvents::Stream stream, const QByteArray& line);
    // Add-ins the client refused wait away from it, watching its socket (the desk phone's
    // host does, pausing between tries): a touch of the socket tells them to try again now.
    void inviteRefusedBack();
    // The line of a refusal: written under LocalServer::RequestLog::Refusal.
    LocalServer::RepeatedLine& refusalLine(Refusal refusal) const { return *m_RefusalLines[refusal]; }

signals:
    void connectorIntroduced(Kivo::ApiProvider::AddinConnection* connection);
    void connectorLeft(Kivo::ApiProvider::AddinConnection* connection);
    void commandReceived(Kivo::ApiProvider::AddinConnection* connection,
                         const Kivo::ApiProvider::AddinCommand& command);

private:
    void onNewConnection(QLocalSocket* socket);
    void onIntroduced(AddinConnection* connection);
    void onDisconnected(AddinConnection* connection);

    LocalServer::ExclusiveServer* m_Server;
    // A flood of links once the places are taken would call for each once a link.
    LocalServer::RepeatedLine* m_RefusalLines[UserRejected + 1];
    // What the add-ins say of themselves, what they send that is dropped, and what they ask that
    // cannot be done: a flood of links, each with a few lines, would call for it once each.
    LocalServer::RepeatedLine* m_WarningLine;
    QList<AddinConnection*> m_Connections;
    AddinEvents::State m_State = AddinEvents::Connecting;
};

} // namespace ApiProvider
} // namespace Kivo
